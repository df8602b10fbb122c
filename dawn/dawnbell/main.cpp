/*
 * Starts the shared alarm program with the dawnbell edition and returns its exit status.
 */
#include "alarm2/Edition.h"
#include "alarm2/Startup.h"

int main(int argc, char *argv[])
{
    return dawn::start(argc, argv, dawn::Edition::dawnbell());
}
