// A failure that a plug-in raised through the loader's host service waits here
// until the binding that called the plug-in takes it over and raises it.
#include "RunState.h"
#include "framework/Runtime.h"

#include <utility>

namespace {

struct Pending {
    std::exception_ptr failure;
};

} // namespace

void RuntimeSetPendingException(std::exception_ptr exception) {
    RunState<Pending>().failure = std::move(exception);
}

std::exception_ptr RuntimeTakePendingException() {
    return std::exchange(RunState<Pending>().failure, nullptr);
}
