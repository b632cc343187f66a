#include "app/graphics_context.h"

#include <algorithm>
#include <vector>

namespace GraphicsContext {
namespace {

struct Listener {
    int id;
    Hook beforeRelease;
    Hook afterCreate;
};

// Function-local so that listeners added from static initialisers of other
// files find the list already built.
std::vector<Listener>& listeners() {
    static std::vector<Listener> list;
    return list;
}

}  // namespace

int addListener(Hook beforeRelease, Hook afterCreate) {
    static int nextId = 1;
    listeners().push_back({nextId, std::move(beforeRelease), std::move(afterCreate)});
    return nextId++;
}

void removeListener(int id) {
    auto& list = listeners();
    list.erase(std::remove_if(list.begin(), list.end(), [id](const Listener& l) { return l.id == id; }),
               list.end());
}

void notifyBeforeRelease() {
    const auto list = listeners();  // a hook may remove itself
    for (const Listener& l : list)
        if (l.beforeRelease) l.beforeRelease();
}

void notifyAfterCreate() {
    const auto list = listeners();
    for (const Listener& l : list)
        if (l.afterCreate) l.afterCreate();
}

}  // namespace GraphicsContext
