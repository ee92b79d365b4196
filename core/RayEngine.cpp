#include "RayEngine.h"

#include <sched.h>

#include <cstdlib>
#include <thread>

#include "Core.h"
#include "Light.h"
#include "Renderer.h"
#include "Scene.h"

namespace {
struct StartArg {
  RayEngine *engine;
  int index;
  unsigned long generation;  // the jobs before this one are not the worker's
};

int WantedWorkers() {
  if (const char *s = std::getenv("VASK_RENDER_THREADS")) {
    char *end = nullptr;
    long n = std::strtol(s, &end, 10);
    if (end != s && n >= 1) return n > 1024 ? 1024 : static_cast<int>(n);
  }
  // The processors this thread may run on: more workers than those would
  // only take turns on them, each evicting the others' caches.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  unsigned n = std::thread::hardware_concurrency();
  return n ? static_cast<int>(n) : 1;
}
}  // namespace

RayEngine::~RayEngine() { Close(); }

int RayEngine::InitRayEngine() { return globalCore ? globalCore->rayEngine.Init() : 0; }

void RayEngine::CloseRayEngine() {
  if (globalCore) globalCore->rayEngine.Close();
}

size_t RayEngine::StackBytes() {
  // Deep graphs recurse once per link; sanitizers multiply each frame.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  return size_t(64) << 20;
#else
  return size_t(8) << 20;
#endif
}

int RayEngine::Init() {
  if (IsInitialised()) return 1;
  unsigned long generation;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = false;
    busy_ = 0;
    job_ = nullptr;
    generation = generation_;
  }
  const int n = WantedWorkers();
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, StackBytes());
  for (int i = 0; i < n; ++i) {
    auto *arg = new StartArg{this, i, generation};
    pthread_t t;
    if (pthread_create(&t, &attr, &RayEngine::ThreadMain, arg) != 0) {
      delete arg;
      break;
    }
    threads_.push_back(t);
  }
  pthread_attr_destroy(&attr);
  return IsInitialised() ? 1 : 0;
}

void RayEngine::Close() {
  FreeRenderData();
  // Nothing a shadow pass prepared outlives the engine.
  if (core_)
    for (auto *n = core_->lights.head; n; n = n->next)
      if (n->item) n->item->FreeShadows();
  if (threads_.empty()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (pthread_t t : threads_) pthread_join(t, nullptr);
  threads_.clear();
  std::lock_guard<std::mutex> lock(mutex_);
  job_ = nullptr;
  busy_ = 0;
}

void RayEngine::FreeRenderData() {
  if (preparedBy) preparedBy->EngineClosed();
  preparedBy = nullptr;
  // The copies go while this thread's scene is current, so nothing they
  // free reaches into another thread's.
  workers.clear();
  shadowSettings = ShadowSettings();
}

void RayEngine::Dispatch(std::function<void(int)> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = std::move(job);
    busy_ = static_cast<int>(threads_.size());
    ++generation_;
  }
  wake_.notify_all();
}

void RayEngine::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return busy_ == 0; });
  job_ = nullptr;
}

void *RayEngine::ThreadMain(void *p) {
  StartArg arg = *static_cast<StartArg *>(p);
  delete static_cast<StartArg *>(p);
  arg.engine->Loop(arg.index, arg.generation);
  return nullptr;
}

void RayEngine::Loop(int index, unsigned long seen) {
  for (;;) {
    std::function<void(int)> *job = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
      if (quit_) return;
      seen = generation_;
      job = &job_;
    }
    // The job stays in place until every worker has reported idle.
    try {
      if (*job) (*job)(index);
    } catch (...) {
      // Jobs catch what they throw; nothing escapes a worker.
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (--busy_ == 0) idle_.notify_all();
    }
  }
}
