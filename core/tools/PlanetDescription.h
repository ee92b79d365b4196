#pragma once
// The readable description of a planet that the build turns into a planet
// file. One statement a line, '#' to the end of a line a comment:
//   object <label> <unique id> "<class name>"
//   set <label> "<parameter name>" <value>        (the Converter text of its type)
//   drive <label> "<parameter name>" <label>      (a generator)
//   plug <label> <slot> <label>                   (a sub-plug)
//   role <planet|camera|atmosphere|backdrop|light|satellite|cloud|preview> <label>
//   time <time of day> <time of year>
//   state "<name>" <label> "<parameter name>" <value>
// Strings are in double quotes (\" and \\ inside). List roles append in
// order; the preview list is rebuilt as a load rebuilds it. A state holds the
// values its lines give over the base, which is what the sets give.
#include <cstdint>
#include <string>

class Core;
class Scene;

class PlanetDescription {
 public:
  // Builds the described scene into scene (which must be empty), creating
  // objects through core's registry. false with "file:line: reason" in
  // error, the scene then emptied again and every object made freed.
  static bool Read(const std::string &text, const std::string &fileName, Core &core, Scene &scene, std::string &error);

  // The planet file of the description: the planet data followed by the
  // smallest application block (its magic and end id). false with the error.
  static bool Build(const std::string &text, const std::string &fileName, Core &core, std::string &bytes,
                    std::string &error);

  static constexpr uint32_t kAppBlockMagic = 0x8A8B8C8D;
  static constexpr uint32_t kAppBlockEnd = 0xFFFF;
};
