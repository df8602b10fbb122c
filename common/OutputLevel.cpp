#include "OutputLevel.h"

// The interface alone: it changes nothing yet.
namespace kh {

OutputLevel::OutputLevel() = default;
OutputLevel::~OutputLevel() = default;

bool OutputLevel::raiseForAlarm(const std::string &, std::string *error)
{
    if (error)
        error->clear();
    return false;
}

void OutputLevel::restore() {}

bool OutputLevel::isRaised() const
{
    return false;
}

} // namespace kh
