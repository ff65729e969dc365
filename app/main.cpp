#include "app/Startup.h"
#include "tools/AllTools.h"

int main(int argc, char** argv) { return Startup::Run(argc, argv, AllTools()); }
