#pragma once
// Reader of the ASCII elevation-model format: the header record, then one
// profile record per grid row. Only what places the profiles is kept.
#include <cstdint>
#include <fstream>
#include <istream>
#include <sstream>

class FLoadDEM {
 public:
  FLoadDEM() = default;
  ~FLoadDEM();
  FLoadDEM(const FLoadDEM &) = delete;
  FLoadDEM &operator=(const FLoadDEM &) = delete;

  // Reads the whole file from its start. False for a file that is damaged,
  // truncated or no model at all; the reader is then left empty.
  bool LoadFile(std::ifstream &file);

  // A new array of numberProfiles x maxProfile doubles the caller owns; null
  // when the grid has no cells or the memory is not there.
  double *GetData() const;

  // One real in the file's notation (a 'D' exponent as well as 'E'); 0.0 when
  // the next word is no number or there is none.
  static double GetDEMDouble(std::ifstream &in);
  static double GetDEMDouble(std::istringstream &in);
  // The same reading, telling whether the word began with a number.
  static bool ReadDEMDouble(std::istream &in, double &value);

  int NumberProfiles() const { return numberProfiles; }
  int MaxProfile() const { return maxProfile; }
  const int32_t *Elevations() const { return elevations; }

 private:
  void Clear();

  int32_t *elevations = nullptr;  // numberProfiles x maxProfile, row-major; owned
  int32_t numberProfiles = 0;
  int32_t maxProfile = 0;
};
