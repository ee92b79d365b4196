#pragma once
// Object streams written byte by byte, for loads of old and damaged forms.
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Core.h"
#include "Electrician.h"
#include "ObjectStream.h"
#include "SParam.h"

namespace handstream {

// One parameter record, as a real parameter of that type saves it.
template <class T>
std::string Record(const T &value) {
  SParam<T> p(nullptr, value);
  std::ostringstream b;
  VaskOutputStream o(b);
  p.Save(o);
  return b.str();
}

// An object body without sub-plugs or curves; the current version has a
// record count before the records, older ones start with the records.
inline std::string Body(const std::string &records, bool withCount = false, int32_t count = 0) {
  std::ostringstream b;
  VaskOutputStream o(b);
  o << int32_t(0) << int32_t(0);
  if (withCount) o << count;
  o.Write(records.data(), records.size());
  return b.str();
}

using Object = std::tuple<uint32_t, int32_t, std::string>;  // id, version, body

inline std::string Stream(const std::vector<Object> &objects) {
  std::ostringstream bytes;
  VaskOutputStream out(bytes);
  out << ObjectStream::kMagic << static_cast<uint32_t>(objects.size());
  for (const Object &o : objects) {
    const std::string &body = std::get<2>(o);
    out << std::get<0>(o) << std::get<1>(o) << static_cast<uint32_t>(body.size());
    out.Write(body.data(), body.size());
  }
  return bytes.str();
}

inline ObjectStream::Result Load(const std::string &bytes, Electrician &registry) {
  std::istringstream s(bytes);
  VaskInputStream in(s);
  return ObjectStream::Load(in, registry, &globalCore->defaultContext);
}

inline std::string Save(Plugged *object) {
  std::ostringstream bytes;
  VaskOutputStream out(bytes);
  ObjectStream::Save(out, {object});
  return bytes.str();
}

// Drops the messages queued so far and answers how many there were.
inline int DrainMessages() {
  int n = 0;
  std::string caption, message;
  while (globalCore->GetQueuedMessage(caption, message)) ++n;
  return n;
}

}  // namespace handstream
