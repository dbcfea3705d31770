/*
 * Passes the command line to `tinct::run`, whose result becomes the exit status.
 */
#include "main.h"

int main(int argc, char** argv) {
  return tinct::run(argc, argv);
}
