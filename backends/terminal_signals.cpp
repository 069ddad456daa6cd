/*
 * Hands the terminal back when a signal kills or stops the program, and takes it again when the
 * program continues. Install records the terminal's modes and sets handlers before curses starts;
 * SaveProgramModes has to follow once curses is set up, because it copies the modes and terminfo
 * strings that the handlers use. Handlers for end, continue and resize signals also put a byte in
 * a pipe, so that code waiting on WakeFd wakes, empties it with DrainWake and asks EndSignal and
 * TakeResumed what happened.
 */
#include "backends/terminal_signals.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>

namespace velmorance::terminal_signals {

namespace {

// Everything a handler reads is set up before the handlers can run and not changed after.
int g_tty = -1;
termios g_shell_modes{};    // as the program found the terminal
termios g_program_modes{};  // as curses set it up
bool g_have_program_modes = false;
char g_leave[256] = {};  // sgr0 op cnorm rmkx rmcup
char g_enter[128] = {};  // smcup smkx
char g_hide_cursor[32] = {};  // civis, written after g_enter while the program hides the cursor
int g_wake[2] = {-1, -1};
void (*g_curses_winch)(int) = nullptr;

volatile std::sig_atomic_t g_end_signal = 0;
volatile std::sig_atomic_t g_resumed = 0;
volatile std::sig_atomic_t g_released = 0;
volatile std::sig_atomic_t g_cursor_shown = 1;

constexpr int kFatal[] = {SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGUSR1, SIGUSR2, SIGPIPE,
                          SIGALRM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS};
constexpr int kEnd[] = {SIGINT, SIGTERM, SIGHUP};

void WriteString(const char* s) { WriteAll(g_tty, s, std::strlen(s)); }

// The pipe does not block, so a full one drops the byte; the bytes already in it still wake the
// reader.
void Wake() {
  const int saved = errno;
  if (g_wake[1] >= 0) {
    [[maybe_unused]] ssize_t n = write(g_wake[1], "!", 1);
  }
  errno = saved;
}

// Before SaveProgramModes has run g_leave is empty, so only the modes are put back.
void Release() {
  if (g_tty < 0) return;
  const int saved = errno;
  tcsetattr(g_tty, TCSANOW, &g_shell_modes);
  WriteString(g_leave);
  errno = saved;
}

extern "C" void OnEnd(int sig) {
  g_end_signal = sig;
  Wake();
}

extern "C" void OnFatal(int sig) {
  // Installed with SA_RESETHAND | SA_NODEFER: the raise meets the default action.
  Release();
  raise(sig);
}

extern "C" void OnStop(int) {
  const int saved = errno;
  Release();
  // Set before the stop, because OnContinue runs before the raise below returns and looks at it.
  g_released = 1;
  signal(SIGTSTP, SIG_DFL);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  // SIGTSTP is blocked while its own handler runs; without this the raise would stay pending
  // instead of stopping here.
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // stops here until SIGCONT
  struct sigaction sa {};
  sa.sa_handler = OnStop;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTSTP, &sa, nullptr);
  errno = saved;
}

extern "C" void OnContinue(int) {
  const int saved = errno;
  // After a stop that did not pass through OnStop, such as SIGSTOP, the terminal was never
  // released, so only the resume is reported.
  if (g_released && g_have_program_modes) {
    tcsetattr(g_tty, TCSANOW, &g_program_modes);
    WriteString(g_enter);
    if (!g_cursor_shown) WriteString(g_hide_cursor);
    g_released = 0;
  }
  g_resumed = 1;
  Wake();
  errno = saved;
}

extern "C" void OnWinch(int sig) {
  if (g_curses_winch) g_curses_winch(sig);
  Wake();
}

void Handle(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

// Appends a terminfo string (when the terminal has it) to a handler's buffer.
void Append(char* buffer, size_t size, const char* capability) {
  const char* s = tigetstr(const_cast<char*>(capability));
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return;
  // A string that does not fit with its ending zero is left out whole, as half an escape sequence
  // would garble the terminal: g_hide_cursor's 32 bytes hold at most 31 characters.
  if (std::strlen(buffer) + std::strlen(s) + 1 > size) return;
  std::strcat(buffer, s);
}

}  // namespace

void Install(int tty_fd) {
  g_tty = tty_fd;
  tcgetattr(tty_fd, &g_shell_modes);
  if (g_wake[0] < 0 && pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) g_wake[0] = g_wake[1] = -1;
  // Handlers set before curses starts keep curses from installing its own for these.
  for (int sig : kEnd) Handle(sig, OnEnd, 0);
  for (int sig : kFatal) Handle(sig, OnFatal, SA_RESETHAND | SA_NODEFER);
  Handle(SIGTSTP, OnStop, 0);
  Handle(SIGCONT, OnContinue, 0);
}

void SaveProgramModes() {
  g_have_program_modes = tcgetattr(g_tty, &g_program_modes) == 0;
  g_leave[0] = g_enter[0] = g_hide_cursor[0] = '\0';
  for (const char* cap : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) Append(g_leave, sizeof g_leave, cap);
  for (const char* cap : {"smcup", "smkx"}) Append(g_enter, sizeof g_enter, cap);
  Append(g_hide_cursor, sizeof g_hide_cursor, "civis");
  struct sigaction old {};
  sigaction(SIGWINCH, nullptr, &old);
  // On a second call the handler found is OnWinch itself; saving it would make OnWinch call itself
  // without end.
  if (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN && old.sa_handler != OnWinch) {
    g_curses_winch = old.sa_handler;
  }
  Handle(SIGWINCH, OnWinch, 0);
}

// Resets the signal actions only: the terminal's modes and the pipe stay as they are.
void Remove() {
  for (int sig : kEnd) signal(sig, SIG_DFL);
  for (int sig : kFatal) signal(sig, SIG_DFL);
  for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) signal(sig, SIG_DFL);
}

void NoteCursorShown(bool shown) { g_cursor_shown = shown ? 1 : 0; }

int WakeFd() { return g_wake[0]; }

void DrainWake() {
  char buf[64];
  // Several signals may have left a byte each; reading ends when the empty pipe returns an error
  // instead of waiting.
  while (g_wake[0] >= 0 && read(g_wake[0], buf, sizeof buf) > 0) {
  }
}

int EndSignal() { return g_end_signal; }

// Continues that arrive between two calls count as one.
bool TakeResumed() {
  if (!g_resumed) return false;
  g_resumed = 0;
  return true;
}

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace velmorance::terminal_signals
