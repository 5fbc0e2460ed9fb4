// A program that carries one of the test hooks by name (platform/window/overrides.h), so that
// check-link-boundaries can be seen to refuse it.
#include <cstdint>

namespace fen::platform::internal {

int32_t MessageBoxCloseAnswer(uint32_t flags) {
    return static_cast<int32_t>(flags);
}

}  // namespace fen::platform::internal

int main(int argc, char** /*argv*/) {
    return fen::platform::internal::MessageBoxCloseAnswer(static_cast<uint32_t>(argc)) == 0;
}
