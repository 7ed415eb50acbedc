// Entry point of the game: command line, backend choice, host run.
#include <cstdio>

int main(int, char**) {
  std::puts("zirka: the game is being assembled; run ./zirka test");
  return 0;
}
