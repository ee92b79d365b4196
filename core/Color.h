#pragma once
// Engine colours: doubles, 0 to 1 displayable.

struct Color {
  double r = 0, g = 0, b = 0;
  Color() = default;
  Color(double r_, double g_, double b_) : r(r_), g(g_), b(b_) {}
  bool operator==(const Color &o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Color &o) const { return !(*this == o); }
  // Member forms of the conversions below, for the editors.
  void RGBtoHSV();
  void HSVtoRGB();
};

struct ColorA {
  double r = 0, g = 0, b = 0, a = 1;
  ColorA() = default;
  ColorA(double r_, double g_, double b_, double a_) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const ColorA &o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const ColorA &o) const { return !(*this == o); }
};

inline ColorA CtoCA(const Color &c) { return ColorA(c.r, c.g, c.b, 1.0); }
inline Color CAtoC(const ColorA &c) { return Color(c.r, c.g, c.b); }

// In place: (r, g, b) becomes (h, s, v), all 0..1. Grey gives saturation exactly 0.
void RGBtoHSV(Color &c);
// In place: (h, s, v) becomes (r, g, b); hue 1 behaves as hue 0.
void HSVtoRGB(Color &c);

inline void Color::RGBtoHSV() { ::RGBtoHSV(*this); }
inline void Color::HSVtoRGB() { ::HSVtoRGB(*this); }
