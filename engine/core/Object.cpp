#include "engine/core/Object.h"

#include "engine/core/Log.h"

#include <vector>

namespace engine {
namespace {

// Generation per slot; odd while the slot holds a live object, even while free, so a
// freshly freed slot never matches a reference taken before.
struct ObjectTable {
    std::vector<uint32_t> generations;
    std::vector<uint32_t> freeSlots;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() {
    ObjectTable& table = Table();
    if (table.freeSlots.empty()) {
        slot_ = static_cast<uint32_t>(table.generations.size());
        table.generations.push_back(1);
    } else {
        slot_ = table.freeSlots.back();
        table.freeSlots.pop_back();
        ++table.generations[slot_];
    }
    generation_ = table.generations[slot_];
}

Object::~Object() {
    ObjectTable& table = Table();
    ++table.generations[slot_];
    table.freeSlots.push_back(slot_);
}

void Object::RenewGeneration() {
    // By two, so the slot stays odd (taken) and no earlier generation matches.
    generation_ = (Table().generations[slot_] += 2);
}

bool Object::IsAlive(uint32_t slot, uint32_t generation) {
    const ObjectTable& table = Table();
    return slot < table.generations.size() && table.generations[slot] == generation;
}

void Object::LogGone(std::string_view name) {
    Log::WarningF("{} is gone; the call through it is skipped", name);
}

}  // namespace engine
