/*
 * Searches one frame's commands in drawing order; the pointer it returns lasts only while the
 * command vector is unchanged.
 */
#include "platform/ui/draw_list.h"

#include "platform/core/text.h"

namespace lark::ui {

const DrawCommand* DrawList::FindText(const std::string& part) const {
    for (const auto& command : commands) {
        if (command.kind == DrawCommand::Kind::Text && text::Contains(command.text, part)) {
            return &command;
        }
    }
    return nullptr;
}

}  // namespace lark::ui
