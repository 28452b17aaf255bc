/*
 * Passes the arguments and standard streams to App::Main, returning its status.
 */
#include <iostream>

#include "app/CommandLine.h"

int main(int argc, char** argv) { return App::Main(argc, argv, std::cout, std::cerr); }
