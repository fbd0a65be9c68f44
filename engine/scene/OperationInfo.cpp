/*
 * Checks an argument against the operation's parameter kind and converts it where needed before
 * calling.
 */
#include "engine/scene/OperationInfo.h"

namespace engine {

bool OperationInfo::Accepts(const Value& arg) const {
    const ParamKind given = KindOf(arg);
    return param == ParamKind::None || given == param ||
           (param == ParamKind::Float && given == ParamKind::Int);
}

bool OperationInfo::CallWith(Component& target, const Value& arg) const {
    if (!Accepts(arg)) {
        return false;
    }
    // The callee expects a float in the Value, so an int is rewritten first: 3 is passed as 3.0f.
    if (param == ParamKind::Float && KindOf(arg) == ParamKind::Int) {
        call(target, Value(static_cast<float>(std::get<int>(arg))));
    } else {
        call(target, arg);
    }
    return true;
}

}  // namespace engine
