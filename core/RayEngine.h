#pragma once
// The workers that renders run on, one per processor, and what a
// prepared render keeps for them: each worker's copy of the scene and of the
// default context, and the renderer's settings for the shadow pass.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <vector>
#include "FunContext.h"

class Core;
class Scene;
class Renderer;

class RayEngine {
 public:
  explicit RayEngine(Core *core) : core_(core) {}
  ~RayEngine();
  RayEngine(const RayEngine &) = delete;
  RayEngine &operator=(const RayEngine &) = delete;

  // globalCore's engine.
  static int InitRayEngine();
  static void CloseRayEngine();

  // Starts one worker per processor the calling thread may run on
  // (VASK_RENDER_THREADS overrides it); 1 when running, also when it
  // already was. 0 when no worker starts.
  int Init();
  // Joins every worker and frees all per-render data; harmless when closed.
  void Close();
  bool IsInitialised() const { return !threads_.empty(); }
  int WorkerCount() const { return static_cast<int>(threads_.size()); }
  Core *GetCore() const { return core_; }

  // Runs job(i) once on every worker i and returns at once; WaitIdle blocks
  // until every worker has finished it. One job at a time.
  void Dispatch(std::function<void(int)> job);
  void WaitIdle();

  // Per-render data, made by the renderer's Prepare and freed by its Finish
  // or by Close.
  struct Worker {
    std::unique_ptr<Scene> scene;
    FunContext context;  // the default context as this worker reads it
  };
  std::vector<Worker> workers;
  Renderer *preparedBy = nullptr;
  // The prepared renderer's settings the lights' shadow pass reads.
  struct ShadowSettings {
    int prepared = 0;
    int shadows = 0;
    int landShadows = 0;
    double innerRadius = 0;  // the terrain's range, from the centre
    double outerRadius = 0;
  } shadowSettings;
  void FreeRenderData();

  // Stack size of a worker thread.
  static size_t StackBytes();

 private:
  static void *ThreadMain(void *arg);
  void Loop(int index, unsigned long seen);

  Core *core_;
  std::vector<pthread_t> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::function<void(int)> job_;
  unsigned long generation_ = 0;
  int busy_ = 0;
  bool quit_ = false;
};
