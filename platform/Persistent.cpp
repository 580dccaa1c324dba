/*
 * Assignment starts at the destination; one that does not know the source's class hands over to
 * the source's AssignTo, whose base version throws. AssignProperties copies by matching names
 * instead.
 */
#include "platform/Persistent.h"

namespace platform {

void Persistent::Assign(const Persistent& source) { source.AssignTo(*this); }

void Persistent::AssignTo(Persistent& dest) const {
    std::wstring from = ClassName(), to = dest.ClassName();
    throw AssignError("Cannot assign a " + std::string(from.begin(), from.end()) + " to a " +
                      std::string(to.begin(), to.end()));
}

const PublishedProperty* FindProperty(const std::vector<PublishedProperty>& list, const std::wstring& name) {
    for (const auto& p : list)
        if (name == p.Name) return &p;
    return nullptr;
}

void AssignProperties(Persistent& dest, const Persistent& source) {
    // Held in a local because t points into this vector.
    const auto targets = dest.Properties();
    for (const auto& p : source.Properties()) {
        if (const auto* t = FindProperty(targets, p.Name)) t->Set(dest, p.Get(source));
    }
}

} // namespace platform
