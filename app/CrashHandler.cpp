/*
 * Saves work when the process is dying from a fault or an abort. Install starts a saver thread and
 * sets the signal handlers; when armed, the handler sends one byte through a pipe and waits for a
 * byte back, while the saver runs the stored function as ordinary code. The process then ends by
 * the signal's default action, whether or not the save finished.
 */
#include "CrashHandler.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

std::atomic<bool> armed{false};
// Set last in Install; the handler reads saverThread only when this is true.
std::atomic<bool> installed{false};
// Never reset: the first handled signal ends the process.
volatile sig_atomic_t handling = 0;
int requestPipe[2] = {-1, -1}; // handler -> saver
int answerPipe[2] = {-1, -1};  // saver -> handler
pthread_t saverThread;
std::mutex saveMutex;
// Held by a plain pointer, so no static destructor takes it from the detached saver thread at
// exit.
std::function<void()> *saveFunction = nullptr;

// The handler's own stack, so a fault from a stack overflow still runs it.
alignas(16) char alternateStack[64 * 1024];

void SaverLoop()
{
    char request = 0;
    for (;;)
    {
        const ssize_t n = ::read(requestPipe[0], &request, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != 1)
            return;
        {
            // Held for the whole save, so an Install that replaces the function waits until it has
            // returned.
            std::lock_guard<std::mutex> lock(saveMutex);
            if (saveFunction && *saveFunction)
                (*saveFunction)();
        }
        // Sent even when no function is set, so the handler does not sit out its full wait.
        const char done = 'd';
        while (::write(answerPipe[1], &done, 1) < 0 && errno == EINTR)
        {}
    }
}

// Counts the length by hand and uses only write, which a signal handler may call.
void WriteLine(const char *text)
{
    size_t n = 0;
    while (text[n])
        ++n;
    while (::write(STDERR_FILENO, text, n) < 0 && errno == EINTR)
    {}
}

void EndBySignal(int signal)
{
    // The default must be back before the raise, or the signal would enter OnSignal_Exit again.
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(signal, &dfl, nullptr);
    // Pending until the handler returns, then the default action ends the process.
    ::raise(signal);
}

} // namespace

void OnSignal_Exit(int signal)
{
    // A second fault, or one in the saver itself, ends the process at once.
    if (handling || (installed.load() && pthread_equal(pthread_self(), saverThread)))
    {
        EndBySignal(signal);
        return;
    }
    handling = 1;
    if (armed.load())
    {
        const char request = 's';
        if (::write(requestPipe[1], &request, 1) == 1)
        {
            // On a timeout poll returns 0, the read is skipped and the process ends without the
            // answer.
            struct pollfd answer = {answerPipe[0], POLLIN, 0};
            int waited;
            do
                waited = ::poll(&answer, 1, 10000);
            while (waited < 0 && errno == EINTR);
            char done;
            if (waited > 0)
                (void)!::read(answerPipe[0], &done, 1);
        }
    }
    WriteLine(signal == SIGSEGV ? "rovel: segmentation fault, the program ends\n"
                                : "rovel: aborted, the program ends\n");
    EndBySignal(signal);
}

void CrashHandler::Install(std::function<void()> save)
{
    {
        std::lock_guard<std::mutex> lock(saveMutex);
        delete saveFunction;
        saveFunction = new std::function<void()>(std::move(save));
    }
    if (installed.load())
        return;
    // If a pipe fails, no handler is set and both signals keep their former action.
    if (::pipe2(requestPipe, O_CLOEXEC) != 0 || ::pipe2(answerPipe, O_CLOEXEC) != 0)
        return;
    // Starts only after the pipes exist, since the loop reads at once. The handle is taken before
    // detach, after which the thread object no longer has it.
    std::thread saver(SaverLoop);
    saverThread = saver.native_handle();
    saver.detach();

    // An alternate stack belongs to the calling thread alone, so Install should run on the thread
    // whose stack overflow is to be caught.
    stack_t stack = {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action = {};
    action.sa_handler = OnSignal_Exit;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGSEGV, &action, nullptr);
    ::sigaction(SIGABRT, &action, nullptr);
    installed = true;
}

void CrashHandler::Arm()
{
    armed = true;
}
void CrashHandler::Disarm()
{
    armed = false;
}
bool CrashHandler::IsArmed()
{
    return armed.load();
}
