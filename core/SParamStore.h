#pragma once
// Stored form of SParam<T>: tag 14, PTYPE, byte length of the data, then the
// key count, the keys (position, value), the range and the generator's index
// in the stream (-1 for none). The length lets any reader skip a record.
#include <sstream>

namespace paramdetail {
// Fewest bytes one stored value takes (a text: its length word).
inline constexpr uint64_t StoredBytes(const int *) { return 4; }
inline constexpr uint64_t StoredBytes(const double *) { return 8; }
inline constexpr uint64_t StoredBytes(const Vec2d *) { return 16; }
inline constexpr uint64_t StoredBytes(const Vec3d *) { return 24; }
inline constexpr uint64_t StoredBytes(const Vec4d *) { return 32; }
inline constexpr uint64_t StoredBytes(const Color *) { return 24; }
inline constexpr uint64_t StoredBytes(const ColorA *) { return 32; }
inline constexpr uint64_t StoredBytes(const std::string *) { return 4; }
}  // namespace paramdetail

template <class T>
bool SParam<T>::LoadData(VaskInputStream &in, uint32_t length) {
  int32_t n = 0;
  in >> n;
  // Each key takes its position and a value, then come the range and the
  // reference: a count the record cannot hold is a lie, refused before the
  // keys are allocated.
  const uint64_t value = paramdetail::StoredBytes(static_cast<const T *>(nullptr));
  if (!in.good() || n < 1 || static_cast<uint64_t>(n) * (8 + value) + 2 * value + 4 > length) return false;
  T *nv = new T[n];
  double *np = new double[n];
  for (int32_t i = 0; i < n && in.good(); ++i) in >> np[i] >> nv[i];
  T mn, mx;
  int32_t gen = -1;
  in >> mn >> mx >> gen;
  if (!in.good()) {
    delete[] nv;
    delete[] np;
    return false;
  }
  delete[] values;
  delete[] keyPositions;
  values = nv;
  keyPositions = np;
  valueRef = values;
  numKeys = maxKeys = n;
  if (maxKeys < 16) {
    // keep room for the editors to add keys
    T *gv = new T[16];
    double *gp = new double[16];
    for (int32_t i = 0; i < n; ++i) {
      gv[i] = values[i];
      gp[i] = keyPositions[i];
    }
    delete[] values;
    delete[] keyPositions;
    values = gv;
    keyPositions = gp;
    valueRef = values;
    maxKeys = 16;
  }
  min = mn;
  max = mx;
  storedGenerator = gen;
  return true;
}

template <class T>
int SParam<T>::Load(VaskInputStream &in) {
  int64_t start = in.tellg();
  uint32_t tag = 0, length = 0;
  PTYPE type = PTYPE_EMPTY;
  in >> tag >> type;
  if (!in.good() || tag != kParamRecordTag || !IsValidPTYPE(type)) return 0;
  in >> length;
  // A record that claims more than its frame holds fails here, before its data is read.
  if (!in.good() || length > in.Remaining()) return 0;
  int64_t end = in.tellg() + static_cast<int64_t>(length);
  bool ok;
  VaskInputStream::Frame record(in, length);
  // Quaternion and Vec4d records hold the same four doubles.
  bool sameLayout = type == Type() || (Type() == PTYPE_QUATERNION && type == PTYPE_VEC4D) ||
                    (Type() == PTYPE_VEC4D && type == PTYPE_QUATERNION);
  if (sameLayout) {
    ok = LoadData(in, length);
  } else {
    // Another type was stored: read it as that type and keep its value converted.
    Param *tmp = NewDefaultParameter(nullptr, type, 1, std::string());
    in.seekg(start);
    ok = tmp && tmp->Load(in);
    if (ok) {
      T v;
      BaseValueOf(tmp, v);
      numKeys = 1;
      keyPositions[0] = 0.0;
      values[0] = v;
      storedGenerator = tmp->storedGenerator;
    }
    delete tmp;
  }
  in.clear();
  in.seekg(end);
  return ok && in.good() ? 1 : 0;
}

template <class T>
int SParam<T>::Save(VaskOutputStream &out) {
  std::ostringstream body;
  VaskOutputStream b(body);
  b << static_cast<int32_t>(numKeys);
  for (int i = 0; i < numKeys; ++i) b << keyPositions[i] << values[i];
  b << min << max << out.IndexOf(generator);
  std::string bytes = body.str();
  out << kParamRecordTag << Type() << static_cast<uint32_t>(bytes.size());
  out.Write(bytes.data(), bytes.size());
  return out.good() ? 1 : 0;
}

template <class T>
int SParam<T>::PostLoad(TList<Plugged *> *objects) {
  if (storedGenerator >= 0 && objects && storedGenerator < objects->count) {
    SetFunction(dynamic_cast<Function *>(objects->Get(storedGenerator)));
  }
  storedGenerator = -1;
  return 1;
}
