#include "app/shatter/ComponentTypes.h"

#include "engine/scene/TypeRegistry.h"

namespace shatter {

void RegisterAllComponents(engine::TypeRegistry& types) { (void)types; }

}  // namespace shatter
