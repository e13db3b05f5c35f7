#include "tools/moonleaf/CommandRegistry.h"

namespace moonleaf {

std::vector<Command>& Commands() {
    static std::vector<Command> commands;
    return commands;
}

}  // namespace moonleaf
