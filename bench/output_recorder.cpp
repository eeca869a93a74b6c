// Records what a tmux pane's program writes (fed by pipe-pane): the bytes go
// to DATA, and after every read a line "<realtime ns> <bytes so far>" goes to
// LOG, so the side-by-side script can count bytes per key and see when the
// first screen was complete.

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA LOG < pane-output\n", argv[0]);
    return 2;
  }
  const int data = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::FILE* log = std::fopen(argv[2], "w");
  if (data < 0 || log == nullptr) {
    std::perror(argv[0]);
    return 1;
  }
  char buffer[65536];
  long long total = 0;
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) break;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    if (write(data, buffer, static_cast<std::size_t>(n)) != n) return 1;
    total += n;
    // Flushed at once: the script reads the log while the pane runs.
    std::fprintf(log, "%lld %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, total);
    std::fflush(log);
  }
  close(data);
  std::fclose(log);
  return 0;
}
