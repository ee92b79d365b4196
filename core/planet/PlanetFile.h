#pragma once
// The planet data: a scene's objects, their roles, the time and the scene
// states, framed so that what follows it in a stream (the program's own
// block) can be found without understanding the body.
//
// u32 magic, u32 format version, u32 body length, body. The body is chunks
// of u32 id, u32 data length, data, ended by the id kChunkEnd (with length
// 0). A reader skips the chunks it does not know.
#include <cstdint>
#include <string>
#include <vector>

class Electrician;
class Scene;
class VaskInputStream;

namespace PlanetFile {

constexpr uint32_t kMagic = 0x4C504B56;  // "VKPL"
constexpr uint32_t kVersion = 1;
constexpr uint32_t kChunkObjects = 1;  // an ObjectStream of every object the roles reach
constexpr uint32_t kChunkRoles = 2;    // indices into it
constexpr uint32_t kChunkTime = 3;     // time of day, time of year
constexpr uint32_t kChunkStates = 4;   // the scene states and every object's stored states
constexpr uint32_t kChunkEnd = 0xFFFF;

// The planet data of scene, frame and body. Saving objects may refresh what
// they store from their state (a camera's field of view), hence not const.
bool Write(Scene &scene, std::string &bytes);

struct ReadResult {
  bool loaded = false;
  // Why the data was refused (empty when loaded).
  std::string refusal;
  // What was lost on the way, one line each, in the order met.
  std::vector<std::string> problems;
};

// Reads planet data at the stream's position into into, which must hold no
// objects. On success into holds the whole scene (the preview list still to
// be refreshed); on a refusal into is left empty. The stream is left after
// the planet data whenever its frame could be read, at its start for data
// of another kind, at its end when the data is cut short.
ReadResult Read(VaskInputStream &in, Electrician &registry, Scene &into);

}  // namespace PlanetFile
