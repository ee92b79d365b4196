#pragma once
// What a preview object's draw is given: whether to draw highlighted, and the
// eye and context to draw for.
struct FunContext;
class Camera;

struct DrawingContext {
  int highlight = 0;  // the view clears it before each draw
  Camera *camera = nullptr;
  FunContext *context = nullptr;
};
