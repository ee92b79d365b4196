#pragma once
// A module's factories in the order the engine asks for them: its entry
// points answer their count (NumPlugs) and a new factory, the caller's, for
// an index (Plugin). Stored planets name the classes by id; the order is the
// one the interface lists them in.
#include "Plugin.h"

template <class... Factories>
class PluginTable {
 public:
  static constexpr int kCount = static_cast<int>(sizeof...(Factories));

  // Null outside the table.
  static Plugin *Make(int index) {
    // Compared unsigned, so every negative index is outside the table too.
    const unsigned i = static_cast<unsigned>(index);
    return i < sizeof...(Factories) ? kMakers[i]() : nullptr;
  }

 private:
  template <class F>
  static Plugin *MakeOne() {
    return new F();
  }
  static constexpr Plugin *(*const kMakers[])() = {&MakeOne<Factories>...};
};
