/*
 * Gives each play kind a fixed lower-case label; a value outside the enumerators gives "?".
 */
#include "engine/audio/PlayRecord.h"

namespace engine {

const char* PlayKindName(PlayKind kind) {
    switch (kind) {
        case PlayKind::Source:
            return "source";
        case PlayKind::OneShot:
            return "one-shot";
        case PlayKind::AtPoint:
            return "at-point";
    }
    return "?";
}

}  // namespace engine
