/*
 * Turns the command line into an exit code, either straight from option parsing or from running
 * the program.
 */
#include "app/Program.h"

int main(int argc, char** argv) {
  app::Options options;
  const int stop = app::ParseOptions(argc, argv, options);
  // Zero stops too, as after --help; only -1 goes on to Run.
  if (stop >= 0) return stop;
  return app::Run(options);
}
