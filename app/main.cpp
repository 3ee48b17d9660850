/*
 * Passes the command line to RunGunman, whose result becomes the exit code.
 */
#include "app/GameApp.h"

int main(int argc, char** argv) { return gunman::RunGunman(argc, argv); }
