/*
 * Reduces a parameter's whole driving graph to one 64-bit hash by writing it to a stream that
 * stores no bytes. The Add methods call one another down the graph and feed a single running hash,
 * so the order of calls changes the result.
 */
#include "GraphFingerprint.h"

#include "CurveHolder.h"
#include "Function.h"
#include "Param.h"
#include "ParamObj.h"

void GraphFingerprint::Hasher::Mix(const void *data, size_t n) {
  const unsigned char *b = static_cast<const unsigned char *>(data);
  for (size_t i = 0; i < n; ++i) value = (value ^ b[i]) * 1099511628211ull;
}

GraphFingerprint::Hasher::int_type GraphFingerprint::Hasher::overflow(int_type c) {
  if (c != traits_type::eof()) {
    const char ch = traits_type::to_char_type(c);
    Mix(&ch, 1);
  }
  // Returning eof here would mark the stream as failed and later writes would no longer reach the
  // hash.
  return traits_type::not_eof(c);
}

std::streamsize GraphFingerprint::Hasher::xsputn(const char *s, std::streamsize n) {
  Mix(s, static_cast<size_t>(n));
  return n;
}

GraphFingerprint::GraphFingerprint() : raw_(&hash_), out_(raw_) {}

GraphFingerprint &GraphFingerprint::Add(Param *p) {
  if (!p) {
    out_ << static_cast<int32_t>(-1);
    return *this;
  }
  // The record names no generator (the stream has no object index): the
  // generator's own fingerprint follows it.
  p->Save(out_);
  return Add(static_cast<ParamObj *>(p->GetFunction()));
}

GraphFingerprint &GraphFingerprint::Add(ParamObj *o) {
  if (!o) {
    out_ << static_cast<int32_t>(-2);
    return *this;
  }
  // The size is read before the insertion, so nodes are numbered 0, 1, 2 as met. A repeat writes
  // -4 and its number, then stops, which also ends the walk on a cyclic graph.
  const auto met = seen_.emplace(o, static_cast<int32_t>(seen_.size()));
  out_ << static_cast<int32_t>(met.second ? -3 : -4) << met.first->second;
  if (!met.second) return *this;
  out_ << o->UniqueID() << static_cast<int32_t>(o->numParams) << static_cast<int32_t>(o->numCurves)
       << static_cast<int32_t>(o->numSubPlugs);
  for (int i = 0; i < o->numParams; ++i) Add(o->params[i]);
  for (int i = 0; i < o->numCurves; ++i)
    if (o->curves[i]) o->curves[i]->Save(out_);
  for (int i = 0; i < o->numSubPlugs; ++i) Add(o->subPlugs[i]);
  return *this;
}
