#include "dawn/Edition.h"
#include "dawn/Startup.h"

int main(int argc, char *argv[])
{
    return dawn::start(argc, argv, dawn::Edition::dawnchorus());
}
