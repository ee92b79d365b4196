/*
 * Shades a planet's air by marching each ray through a precomputed grid of sunlit voxels. A
 * simulation divides the air into rows by altitude and columns by angle from the sun, which lies
 * along +x, and stores the light each voxel scatters. The march steps from one shell or cone to
 * the next and gathers that light up to the shaded point. Update only marks the simulation stale;
 * the next Fog call finds a shared one for the new values or builds it. Once built, a simulation
 * is only read, so several marches can use it together.
 */
#include "AVaskAtmosphere.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "AtmosParam.h"
#include "Camera.h"
#include "SParam.h"
#include "dprintf.h"

namespace {

constexpr int T = TODBuckets;
constexpr int N = altBuckets;
constexpr double kPi = 3.14159265358979323846;
constexpr double kSunlight = 4000000.0;

// Truncation toward zero kept inside [lo, hi]; NaN counts as lo.
int TruncIndex(double f, int lo, int hi) {
  if (!(f >= lo)) return lo;
  if (f >= hi) return hi;
  // The cast comes last because converting NaN or a double outside int's range is undefined.
  return static_cast<int>(f);
}

// The order must be strict: the grid divides by b - a, so equal radii would give infinities or
// NaN.
bool ValidRadii(double a, double b) { return std::isfinite(a) && std::isfinite(b) && b > a; }

}  // namespace

// ---------------------------------------------------------------- voxels

void AtmVoxel::CopyVoxel(AtmVoxel *to) const {
  to->scatter = scatter;
  to->sunlight = sunlight;
  to->buckets = buckets;
}

// Adds the buckets alone, as far as both voxels have them; scatter and sunlight stay those of the
// receiving voxel.
void AtmVoxel::AddVoxel(const AtmVoxel &from) {
  for (size_t i = 0; i < buckets.size() && i < from.buckets.size(); ++i) {
    buckets[i].r += from.buckets[i].r;
    buckets[i].g += from.buckets[i].g;
    buckets[i].b += from.buckets[i].b;
  }
}

void AtmVoxelRow::InitVoxelRow(int j, const APlanetAtm *atm) {
  double thickness = atm->outerRadius - atm->innerRadius;
  lowAlt = j * thickness / N + atm->zeroOffset;
  highAlt = (j + 1) * thickness / N + atm->zeroOffset;
  // Height counts the e-foldings across the whole thickness: with a zero offset and a height of 4,
  // row 0 has the full density and row N has exp(-4), about 0.018 of it.
  density = atm->density * std::exp(-lowAlt * atm->height / thickness);
  extinction =
      Color(atm->colorPerspective.r * density, atm->colorPerspective.g * density, atm->colorPerspective.b * density);
}

void AtmVoxelColumn::InitVoxelColumn(int i) {
  cosine = std::cos(i * kPi / T);
  angle = std::acos(cosine);
  for (int k = 0; k < phaseBuckets; ++k) bucketAngles[k] = FluxBucketAngle(k);
  lowFraction = static_cast<double>(i) / T;
  highFraction = static_cast<double>(i + 1) / T;
  double c = std::cos((i + 1) * kPi / T);
  assert(c != 0.0 && "cosine != 0.0");
  // The tangent of the column's far boundary, the one at i + 1, so that VoxelMarchToSun finds a
  // crossing as p / slope.
  slope = std::sqrt(1.0 - c * c) / c;
}

double AtmVoxelColumn::FluxBucketAngle(int k) const {
  const double buckets = phaseBuckets;
  return angle + std::acos((k + 0.5) * kPi / buckets);
}

AtmVoxelArray::AtmVoxelArray() : voxels_(static_cast<size_t>(T + 1) * kRows) {}

void AtmVoxelArray::GatherFlux(Illumination *) {}

void AtmVoxelArray::ScatterIntoBuckets(Illumination &il, AtmVoxel &v) {
  for (Color &b : v.buckets) {
    Color add = PhaseScatter(il);
    b.r += add.r;
    b.g += add.g;
    b.b += add.b;
  }
}

// The base factor runs from 0.5 at right angles to 1.5 straight ahead or back. The forward peak is
// narrow and is added equally to all channels, whatever the light's colour: 5 at a cosine of 1,
// but only about 0.17 at 0.9.
Color AtmVoxelArray::PhaseScatter(Illumination &il) {
  double f = il.cosine2 + 0.5;
  Color c(il.color.r * f, il.color.g * f, il.color.b * f);
  if (il.cosine > 0) {
    double forward = 5.0 * std::pow(il.cosine2, 16);
    c.r += forward;
    c.g += forward;
    c.b += forward;
  }
  return c;
}

// ---------------------------------------------------------------- simulation

APlanetAtm::APlanetAtm()
    : columns(T + 1),
      rows(N + 1),
      columnCrossings(T + 1),
      shellCrossings(N + 1),
      singleVoxels(std::make_unique<AtmVoxelArray>()),
      totalVoxels(std::make_unique<AtmVoxelArray>()) {}

APlanetAtm::~APlanetAtm() = default;

void APlanetAtm::InitDirectSunlight(double c, Illumination *il) {
  il->cosine = c;
  il->cosine2 = c * c;
  il->color = Color(kSunlight, kSunlight, kSunlight);
}

// Starts from full sunlight and lets the march dim it in place. The cosine comes from column 0, so
// the columns must be set up first.
void APlanetAtm::GetIllumination(int t, int j, Illumination *il) {
  InitDirectSunlight(columns[0].cosine, il);
  colsamp s{il->color.r, il->color.g, il->color.b};
  VoxelMarchToSun(t, j, &s);
  il->color = Color(s.r, s.g, s.b);
}

// On the night side a voxel is lit when its line toward the sun clears the inner sphere, that is,
// when its distance from the sun axis is at least the inner radius. With radii 6000 and 6100, a
// voxel at 6050 is lit 97 degrees from the sun (about 6005 from the axis) and dark at 98 degrees
// (about 5991).
int APlanetAtm::Illuminated(int t, int j) const {
  if (t < T / 2) return 1;
  double a = innerRadius, b = outerRadius;
  double rmid = a + (j + 0.5) * (b - a) / N;
  double c = std::cos(t * kPi / T);
  return rmid * std::sqrt(1.0 - c * c) >= a ? 1 : 0;
}

// Dims s along the line from the voxel toward the sun. That line runs parallel to the x axis at
// the constant distance p, so x alone says where it is, and the crossings can be tabulated as x
// values before the walk begins.
void APlanetAtm::VoxelMarchToSun(int t, int j, colsamp *s) {
  double a = innerRadius, b = outerRadius;
  double r = a + j * (b - a) / N;
  if (r == 0) t = 0;  // a voxel at the centre sees the sun straight up, like column 0
  double c = std::cos(t * kPi / T);
  double p = std::sqrt(1.0 - c * c) * r;
  double x = c * r;
  for (int i = 0; i < T; ++i) {
    // The last boundary is the -x axis itself (slope -0): a line along it
    // (p = 0) never crosses it, like every line beside it.
    double q = p / columns[i].slope;
    columnCrossings[i] = std::isnan(q) ? -HUGE_VAL : q;
  }
  for (int i = 0; i <= N; ++i) {
    double ri = a + (i + 1) * (b - a) / N;
    // A shell smaller than p is never met and gives NaN. The comparisons in the walk are then
    // false, so it takes the column crossing instead.
    shellCrossings[i] = std::sqrt(ri * ri - p * p);
  }
  double rho = rows[j].density;
  if (j >= N && !(x < 0)) return;  // also for undefined radii, which make x NaN
  // Every crossing moves one column down or one row, so a line can cross no
  // more than this; rounding that would repeat a crossing cannot loop.
  for (int crossings = 0; crossings < T + 2 * N + 2; ++crossings) {
    double next;
    if (t == 0) {
      if (j >= N) return;
      ++j;
      next = shellCrossings[j];
    } else if (x < 0) {
      if (-shellCrossings[j] > columnCrossings[t - 1]) {
        next = -shellCrossings[j];
        if (j == 0) return;  // the line would pass below the grid
        --j;
      } else {
        --t;
        next = columnCrossings[t];
      }
    } else {
      if (shellCrossings[j + 1] < columnCrossings[t - 1]) {
        ++j;
        next = shellCrossings[j];
      } else {
        --t;
        next = columnCrossings[t];
      }
    }
    // The mean of the densities at both ends times the length: 2 long with densities 0.3 and 0.1
    // gives 0.4, and a perspective of 5 then leaves exp(-2), about 0.135, of that channel.
    double tau = (next - x) * (rho + rows[j].density) / 2;
    s->r *= std::exp(-tau * colorPerspective.r);
    s->g *= std::exp(-tau * colorPerspective.g);
    s->b *= std::exp(-tau * colorPerspective.b);
    rho = rows[j].density;
    x = next;
    if (!(j < N || x < 0)) return;
  }
}

// Runs through column T and row N as well, because CalcAtmInterval also reads the column and the
// row after its own.
void APlanetAtm::SingleScatter() {
  Illumination il;
  for (int t = 0; t <= T; ++t) {
    if (t % 10 == 0) dprintf("at TOD column %d\n", t);
    for (int j = 0; j <= N; ++j) {
      AtmVoxel &v = (*singleVoxels)[t][j];
      if (!Illuminated(t, j)) {
        v.scatter = Color();
        continue;
      }
      GetIllumination(t, j, &il);
      v.sunlight = il.color;
      double rho = rows[j].density;
      // The scattered share of each channel grows with density times perspective but never passes
      // 1: a product of 0.1 scatters about 9.5 percent of the sunlight that arrives.
      v.scatter = Color((1.0 - std::exp(-rho * colorPerspective.r)) * il.color.r,
                        (1.0 - std::exp(-rho * colorPerspective.g)) * il.color.g,
                        (1.0 - std::exp(-rho * colorPerspective.b)) * il.color.b);
    }
  }
}

void APlanetAtm::Scatter() {
  Illumination il;
  for (int t = 0; t < T; ++t) {
    for (int j = 0; j < N; ++j) {
      gatherVoxels->GatherFlux(&il);
      scatterVoxels->ScatterIntoBuckets(il, (*scatterVoxels)[t][j]);
    }
  }
}

void APlanetAtm::CopyVoxels(AtmVoxelArray *from, AtmVoxelArray *to) {
  for (int t = 0; t < T; ++t)
    for (int j = 0; j < N; ++j) (*from)[t][j].CopyVoxel(&(*to)[t][j]);
}

void APlanetAtm::AddVoxels(AtmVoxelArray *from, AtmVoxelArray *to) {
  for (int t = 0; t < T; ++t)
    for (int j = 0; j < N; ++j) (*to)[t][j].AddVoxel((*from)[t][j]);
}

// The order matters: rows and columns first, then the density shift, then single scattering, which
// reads both. The passes come last and start from its result.
void APlanetAtm::MultipleScattering() {
  gatherVoxels = std::make_unique<AtmVoxelArray>();
  scatterVoxels = std::make_unique<AtmVoxelArray>();
  for (int i = 0; i <= T; ++i) columns[i].InitVoxelColumn(i);
  for (int j = 0; j <= N; ++j) rows[j].InitVoxelRow(j, this);
  // The extinction keeps the density from before: only scattering and the
  // march toward the sun see the air thin out to nothing at the top row.
  double reference = ReferenceDensity();
  // The reference is taken once, before this loop rewrites the densities, so each row loses the
  // same amount.
  for (int j = 0; j <= N; ++j) {
    double old = rows[j].density;
    rows[j].density = old - reference;
    if (rows[j].density != old) dprintf("%d: %g %g\n", j, old, rows[j].density);
  }
  SingleScatter();
  CopyVoxels(singleVoxels.get(), scatterVoxels.get());
  for (int pass = 0; pass < scatterCount; ++pass) {
    Scatter();
    AddVoxels(scatterVoxels.get(), totalVoxels.get());
    CopyVoxels(scatterVoxels.get(), gatherVoxels.get());
  }
  // Only the passes need these two arrays. The march reads singleVoxels, which stays with the
  // simulation.
  gatherVoxels.reset();
  scatterVoxels.reset();
}

// ---------------------------------------------------------------- march

std::shared_ptr<APlanetAtm> OnionRingVoxelMarch::BuildSimulation(double innerRadius, double outerRadius, double density,
                                                                 double height, double zeroOffset,
                                                                 Color colorPerspective) {
  auto atm = std::make_shared<APlanetAtm>();
  atm->innerRadius = innerRadius;
  atm->outerRadius = outerRadius;
  atm->density = density;
  atm->colorPerspective = colorPerspective;
  atm->height = height;
  atm->zeroOffset = zeroOffset;
  // With no passes, single scattering is all the light the grid holds. Every value here must be
  // set before MultipleScattering, which fills the rows from them.
  atm->scatterCount = 0;
  atm->MultipleScattering();
  return atm;
}

OnionRingVoxelMarch::OnionRingVoxelMarch(double innerRadius, double outerRadius, double density, double height,
                                         double zeroOffset, Color colorPerspective)
    : OnionRingVoxelMarch(BuildSimulation(innerRadius, outerRadius, density, height, zeroOffset, colorPerspective)) {}

OnionRingVoxelMarch::OnionRingVoxelMarch(std::shared_ptr<const APlanetAtm> built) : planet(std::move(built)) {
  FillShells();
  // A plain pointer into the simulation, valid because the planet member shares ownership of it
  // for as long as the march lives.
  voxels = planet->singleVoxels.get();
}

OnionRingVoxelMarch::~OnionRingVoxelMarch() = default;

void OnionRingVoxelMarch::FillShells() {
  double a = planet->innerRadius, b = planet->outerRadius;
  shellRadii.resize(N + 1);
  // Shell 0 is the inner sphere and shell N the outer one, so N + 1 radii bound N rows.
  for (int i = 0; i <= N; ++i) shellRadii[i] = a + i * (b - a) / N;
}

// Needs a unit d. b is the distance along the ray to its nearest point to the centre, and root is
// half the chord: from 10 away, looking at the centre with R = 6, b is 10, root is 6 and t is 4.
// From inside, the near crossing is negative and the far one counts. A crossing closer than 1e-05
// is reported as none, so a ray standing on a shell does not meet it again at once.
int OnionRingVoxelMarch::RaySphere(Vec3d o, Vec3d d, double R, double &t) {
  double b = -d.Dot(o);
  double disc = b * b + R * R - o.Dot(o);
  if (disc > 0) {
    double root = std::sqrt(disc);
    t = b - root;
    if (t < 0) t = b + root;
    if (t >= 1e-05) return 1;
  }
  t = kNoCrossing;
  return 0;
}

int OnionRingVoxelMarch::RayCone(Vec3d o, Vec3d d, int k, double &t) {
  // The middle cone is the flat plane x = 0, where the tangent used below would blow up.
  if (2 * k == T) {
    if (d.x > -1e-10 && d.x < 1e-10) {
      t = kNoCrossing;
      // A ray parallel to the plane returns 1 although it has no crossing, so VoxelMarch does not
      // look for another cone.
      return 1;
    }
    t = -o.x / d.x;
    if (t >= 0) return 1;
    t = kNoCrossing;
    return 0;
  }
  double g = std::tan(k * kPi / T);
  g *= g;
  double a = d.y * d.y + d.z * d.z - g * d.x * d.x;
  double b = o.y * d.y + o.z * d.z - g * o.x * d.x;
  double c = o.y * o.y + o.z * o.z - g * o.x * o.x;
  if (a > -1e-10 && a < 1e-10) {
    std::fputs("Dude, you're hosed.\n", stdout);
    std::fflush(stdout);
  }
  double disc = b * b - a * c;
  if (disc < -1e-10) {
    t = kNoCrossing;
    return 0;
  }
  // A slightly negative value is taken as rounding on a ray that just touches the cone, and counts
  // as a touch.
  if (disc < 0) disc = 0;
  double root = std::sqrt(disc);
  // b is half the linear coefficient. Choosing q by the sign of b adds two terms of like sign, so
  // no digits cancel, and the roots are q / a and c / q. With a = 1, b = 1, c = -8, root is 3, q
  // is -4 and t is 2. The negated test also sends a NaN from 0 / 0 on to the other root.
  if (b < 0) {
    double q = root - b;
    t = q / a;
    if (!(t >= 0)) t = c / q;
  } else {
    double q = -b - root;
    t = c / q;
    if (!(t >= 0)) t = q / a;
  }
  if (t >= 0) return 1;
  t = kNoCrossing;
  return 0;
}

// A level ray counts as rising, with a small margin for rounding. The result can be N + 1, past
// the outer sphere, and callers must check for that before they use it as an index.
int OnionRingVoxelMarch::NextAlt(int i, double slope) {
  if (slope > -0.001) return i + 1;
  return std::max(i - 1, 0);
}

// Cones 0 and T are the axis itself: the march aims only at 1 to T - 1.
int OnionRingVoxelMarch::NextTOD(int k, double v) {
  // Callers pass -d.x, so a ray heading away from the sun goes up a column and one heading toward
  // it goes down.
  k = v >= 0 ? k + 1 : k - 1;
  return std::min(std::max(k, 1), T - 1);
}

// The angle from the sun axis in columns: 0 toward the sun, T / 2 at x = 0, near T on the far
// side. The point (1, 1, 0) gives T / 4. Close to the axis the early return avoids dividing by
// zero.
void OnionRingVoxelMarch::GetFractionalTOD(Vec3d p, double &f) {
  double q = std::sqrt(p.y * p.y + p.z * p.z);
  if (q <= 1e-10) {
    f = 0;
    return;
  }
  f = T * (1.0 - (std::atan(p.x / q) + kPi / 2) / kPi);
}

// Reads the radius member, not the position, so the radius must be brought up to date first. With
// radii 6000 and 6100, a radius of 6025 gives N / 4.
void OnionRingVoxelMarch::GetFractionalAlt(double &f) {
  double a = planet->innerRadius, b = planet->outerRadius;
  f = (radius - a) * N / (b - a);
}

// s is a thousandth of the unit direction, so the factor 1000 gives the climb per unit length:
// about 1 straight up, 0 level and -1 straight down.
void OnionRingVoxelMarch::UpdateAltDerivative(Vec3d p, Vec3d s, double r, double &out) {
  out = ((p + s).Length() - r) * 1000.0;
}

// Returning 1 ends the march: the next shell is the outer sphere or beyond it.
int OnionRingVoxelMarch::ExceededBounds(int &i) {
  if (i >= N) return 1;
  if (i < 0) i = 0;
  return 0;
}

// Each miss moves the aim one shell outward. A falling ray in row j aims at shell j - 1 first; if
// it turns before reaching that, three tries get it as far as shell j + 1.
void OnionRingVoxelMarch::AimAtShell(const Vec3d &p, const Vec3d &d, const char *trace) {
  for (int tries = 0; tries < 3; ++tries) {
    if (nextAlt > N) {  // past the outer sphere there is no shell to meet
      altDistance = kNoCrossing;
      return;
    }
    if (RaySphere(p, d, shellRadii[nextAlt], altDistance)) return;
    ++nextAlt;
  }
  dprintf(trace, altIndex);
}

// Adds one piece to the sample. The march must already have moved position, radius and both
// indices to the piece's end, since the voxels are chosen from them.
void OnionRingVoxelMarch::CalcAtmInterval(colsamp &sample) {
  double ft;
  GetFractionalTOD(position, ft);
  ft -= std::trunc(ft);
  double fa;
  GetFractionalAlt(fa);
  fa -= std::trunc(fa);
  int k = todIndex, j = altIndex;
  int k1 = std::min(k + 1, T);  // past the last column: the last column itself
  const AtmVoxelArray &V = *voxels;
  Color S;
  if (fa != 0) {
    const Color &lo = V[k][j].scatter, &hi = V[k1][j].scatter;
    S.r += fa * ((1 - ft) * lo.r + ft * hi.r);
    S.g += fa * ((1 - ft) * lo.g + ft * hi.g);
    S.b += fa * ((1 - ft) * lo.b + ft * hi.b);
  }
  if (1 - fa != 0 && j < N) {  // nothing lies above the top row
    const Color &lo = V[k][j + 1].scatter, &hi = V[k1][j + 1].scatter;
    S.r += (1 - fa) * ((1 - ft) * lo.r + ft * hi.r);
    S.g += (1 - fa) * ((1 - ft) * lo.g + ft * hi.g);
    S.b += (1 - fa) * ((1 - ft) * lo.b + ft * hi.b);
  }
  // Lengths count as fractions of the outer radius: a piece of 61 with an outer radius of 6100 has
  // w = 0.01. Each piece also dims what earlier ones gathered, so the pieces must come in order
  // from the eye outward.
  double w = interval / planet->outerRadius;
  const Color &ext = planet->rows[j].extinction;
  sample.r = std::exp(-ext.r * w) * sample.r + (1 - std::exp(-S.r * w));
  sample.g = std::exp(-ext.g * w) * sample.g + (1 - std::exp(-S.g * w));
  sample.b = std::exp(-ext.b * w) * sample.b + (1 - std::exp(-S.b * w));
}

void OnionRingVoxelMarch::StartMarch(const Vec3d &o, const Vec3d &d) {
  position = o;
  GetFractionalTOD(position, fracTOD);
  todIndex = TruncIndex(fracTOD, 0, T);
  if (std::fabs(fracTOD - todIndex) < 1e-10 && d.x < 0) todIndex = std::min(todIndex + 1, T);
  step = d * 0.001;
  // The radius must be set before the slope and the fractional altitude, which are both worked out
  // from it.
  radius = position.Length();
  UpdateAltDerivative(position, step, radius, altSlope);
  GetFractionalAlt(fracAlt);
  if (!(fracAlt >= 0)) {
    altIndex = 0;
  } else {
    altIndex = TruncIndex(fracAlt, 0, N);
    // A falling ray that starts on a shell belongs to the row beneath it. A ray entering from
    // outside starts on the outer sphere this way, and its row becomes N - 1.
    if (std::fabs(fracAlt - altIndex) < 1e-10 && altSlope < 0) altIndex = std::max(altIndex - 1, 0);
  }
  travelled = 0;
  nextTOD = NextTOD(todIndex, -d.x);
  nextAlt = NextAlt(altIndex, altSlope);
  AimAtShell(o, d, "\n\nDude, what's up?  voxelAlt is %d\n\n");
  RayCone(o, d, nextTOD, todDistance);
}

void OnionRingVoxelMarch::VoxelMarch(Vec3d o, Vec3d d, const double &L, colsamp &sample) {
  sample = colsamp();
  pieces = 0;
  // A negative length would cut the first piece to a negative one.
  if (!ValidRadii(planet->innerRadius, planet->outerRadius) || !(L >= 0)) return;
  StartMarch(o, d);
  // Each piece crosses one shell or one cone; a ray meets each shell at most
  // twice and each cone at most once or twice, so this bounds any march.
  while (pieces < 2 * (T + N + 2)) {
    ++pieces;
    // Both distances are measured from the current position, so the smaller one is the next
    // boundary; a tie goes to the cone.
    if (altDistance < todDistance) {
      interval = altDistance;
      crossedShell = 1;
      altIndex = std::min(nextAlt, N);
    } else {
      interval = todDistance;
      todIndex = nextTOD;
      crossedShell = 0;
    }
    travelled += interval;
    // Worked out from the start of the ray each time, so rounding does not pile up from piece to
    // piece.
    position = o + d * travelled;
    radius = position.Length();
    UpdateAltDerivative(position, step, radius, altSlope);
    if (crossedShell)
      nextAlt = NextAlt(altIndex, altSlope);
    else
      nextTOD = NextTOD(todIndex, -d.x);
    // The position has moved, so both distances are stale whichever boundary was crossed, and both
    // are aimed again.
    if (nextAlt <= N)
      AimAtShell(position, d, "\n\nCRAP\n\n");
    else
      altDistance = kNoCrossing;
    if (!RayCone(position, d, nextTOD, todDistance)) {
      int k = NextTOD(todIndex, -d.x);
      if (k != nextTOD) {
        nextTOD = k;
        RayCone(position, d, nextTOD, todDistance);
      }
    }
    if (travelled != 0) {
      // Cuts the last piece at the shaded point: with L = 10, a piece of 5 that ends at 12 is
      // shortened to 3.
      if (travelled > L) {
        interval -= travelled - L;
        travelled = L;
      }
      CalcAtmInterval(sample);
    }
    if (!(travelled < L) || ExceededBounds(nextAlt)) break;
  }
}

// ---------------------------------------------------------------- the shared simulations

namespace {

// Simulations shared by every atmosphere of the same six values (a render
// worker's copy reuses its original's): the first caller builds one under
// the value set's lock, the others wait for it and then only read. The
// render's workers each shade with their own copy on their own thread, all
// at once; a simulation is costly and the same for the same values, so
// without the lock each worker would build its own and all but one be waste,
// and a half-built one must never be read.
class SharedSimulations {
 public:
  using Key = std::array<uint64_t, 8>;

  static SharedSimulations &Instance() {
    static SharedSimulations s;
    return s;
  }

  std::shared_ptr<const APlanetAtm> Get(const double v[8]) {
    Key key;
    // The key compares bit patterns, so even NaN values order consistently in the map, which
    // comparing doubles would not ensure. 0 and -0 count as different values.
    for (int i = 0; i < 8; ++i) std::memcpy(&key[i], &v[i], sizeof(double));
    std::shared_ptr<Slot> slot;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (auto it = slots_.begin(); it != slots_.end();) {
        // Drops slots whose simulation is gone. A count of 1 means that only the map holds the
        // slot; a caller still waiting to build holds a second reference, so its slot stays.
        if (it->first != key && it->second.use_count() == 1 && it->second->sim.expired())
          it = slots_.erase(it);
        else
          ++it;
      }
      std::shared_ptr<Slot> &s = slots_[key];
      if (!s) s = std::make_shared<Slot>();
      slot = s;
    }
    // Taken after the map's lock is released, so a long build holds up only callers wanting the
    // same values. Those then find the finished simulation through the weak pointer.
    std::lock_guard<std::mutex> lock(slot->mutex);
    std::shared_ptr<const APlanetAtm> sim = slot->sim.lock();
    if (!sim) {
      sim = OnionRingVoxelMarch::BuildSimulation(v[0], v[1], v[2], v[3], v[4], Color(v[5], v[6], v[7]));
      slot->sim = sim;
      built_.fetch_add(1);
    }
    return sim;
  }

  int Built() const { return built_.load(); }

 private:
  struct Slot {
    std::mutex mutex;
    // Weak, so the marches alone keep a simulation alive and its memory goes with the last of
    // them.
    std::weak_ptr<const APlanetAtm> sim;
  };
  std::mutex mutex_;
  std::map<Key, std::shared_ptr<Slot>> slots_;
  // Atomic because simulations of different values can be built at the same time under different
  // slot locks.
  std::atomic<int> built_{0};
};

}  // namespace

// ---------------------------------------------------------------- the atmosphere

AVaskAtmosphere::AVaskAtmosphere() {
  atmos::StartParams(*this, kNumParams);
  // Both radii share one range, so the inner can still be set above the outer; CurrentMarch checks
  // their order.
  MakeParam(*this, kInnerRadius, innerRadius, "Inner Radius", Attr().Range(0.0, 1e50));
  MakeParam(*this, kOuterRadius, outerRadius, "Outer Radius", Attr().Range(0.0, 1e50));
  MakeParam(*this, kDensity, density, "Density");
  MakeParam(*this, kHeight, height, "Height");
  MakeParam(*this, kZeroOffset, zeroOffset, "Zero offset");
  MakeParam(*this, kColorPerspective, colorPerspective, "Color Perspective");
  name = ClassName();
}

AVaskAtmosphere::~AVaskAtmosphere() = default;

int AVaskAtmosphere::SimulationsBuilt() { return SharedSimulations::Instance().Built(); }

// Only sets the mark, so a run of edits costs one rebuild, at the next Fog call.
void AVaskAtmosphere::Update(int index, FunContext *ctx) {
  if (index == -1 || (index >= 0 && index < kNumParams)) stale_ = true;
  ParamObj::Update(index, ctx);
}

OnionRingVoxelMarch *AVaskAtmosphere::CurrentMarch() {
  if (!stale_) return march.get();
  // Cleared before the radii are checked, so invalid ones leave a null march that is returned
  // until the next Update.
  stale_ = false;
  // The old march keeps its simulation alive until the new one has looked
  // it up, so unchanged values reuse it.
  std::unique_ptr<OnionRingVoxelMarch> old = std::move(march);
  // One simulation serves all rays, so its values are read in the default context and not in a
  // ray's.
  FunContext *dc = atmos::DefaultContext();
  double a = params[kInnerRadius]->GetDouble(dc);
  double b = params[kOuterRadius]->GetDouble(dc);
  double rho = params[kDensity]->GetDouble(dc);
  double h = params[kHeight]->GetDouble(dc);
  double z = params[kZeroOffset]->GetDouble(dc);
  Color cp = params[kColorPerspective]->GetColor(dc);
  if (!ValidRadii(a, b)) return nullptr;
  const double values[8] = {a, b, rho, h, z, cp.r, cp.g, cp.b};
  march = std::make_unique<OnionRingVoxelMarch>(SharedSimulations::Instance().Get(values));
  return march.get();
}

void AVaskAtmosphere::Fog(FunContext *fc, ColorA &color) {
  OnionRingVoxelMarch *m = CurrentMarch();
  if (!m || !fc->camera) return;
  Vec3d e = fc->camera->EyePosition(fc);
  Vec3d d;
  if (!UnitVector(fc->dir, d)) return;
  double L = (e - fc->point).Length();
  double R = m->Planet().outerRadius;
  // From outside, the march starts where the ray enters the outer sphere, and a ray that misses it
  // leaves the colour alone. With the eye at 10000, an outer radius of 6100 and a point 5000 away
  // toward the centre, t is 3900 and 1100 remains.
  if (e.Length() > R) {
    double t;
    if (!m->RaySphere(e, d, R, t)) return;
    e = e + d * t;
    L -= t;
  }
  // A ray that ends before the atmosphere begins crosses no air.
  if (!(L > 0)) return;
  colsamp s;
  m->VoxelMarch(e, d, L, s);
  // The sample serves as both the added light and the cover over what lies behind: 0.25 over 0.4
  // gives 0.3 + 0.25 = 0.55. Alpha is left as it was.
  color.r = color.r * (1 - s.r) + s.r;
  color.g = color.g * (1 - s.g) + s.g;
  color.b = color.b * (1 - s.b) + s.b;
}

void AVaskAtmosphere::GLSetup(FunContext *fc) {
  glFogi(GL_FOG_MODE, GL_EXP);
  glFogf(GL_FOG_DENSITY, 1.3862944e-9f);
  Color c = params[kDensity]->GetColor(fc);
  GLfloat colour[4] = {static_cast<GLfloat>(c.r), static_cast<GLfloat>(c.g), static_cast<GLfloat>(c.b), 1.0f};
  glFogfv(GL_FOG_COLOR, colour);
}
