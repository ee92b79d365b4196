#pragma once
// How a render reports its progress. Each operation answers 1 to go on and
// 0 to stop. A block is the inclusive rectangle x1..x2 x y1..y2 in the
// target's own rows, row 0 being the bottom line of the picture. A non-zero
// yield asks the callback to let the user interface run before it answers.
class RenderCallback {
 public:
  virtual int UpdateStatusLabel(const char *text, int yield) = 0;
  virtual int UpdatePercComplete(float percent, int yield) = 0;
  virtual int UpdateImageBlock(int x1, int y1, int x2, int y2, int yield) = 0;

  int m_bClosing = 0;  // every callback's closing flag

 protected:
  ~RenderCallback() = default;
};
