#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace eng {

// A target's actions in order of arrival. Removed actions leave a null slot while the manager
// is stepping so that indices stay valid; the slots are compacted after the step.
struct ActionManager::TargetEntry {
    // Retained while the entry exists; null once the entry is let go and only waits to be
    // swept out of the list.
    Node* target = nullptr;
    // Each retained; null = removed during a step. In the actions' pool, right after the
    // actions a builder made for the target just before running them.
    ActionVector<Action*> actions;
    bool paused = false;
    bool removed = false;
};

struct ActionManager::Impl {
    // By value, in order of arrival: a step walks them as one run of memory. Anything that may
    // call out (a step, a stop) can add entries and move them, so they are held by index.
    std::vector<TargetEntry> entries;
    std::unordered_map<const Node*, std::size_t> byTarget;
    bool updating = false;
    // Entries that lost actions since the last compaction, and entries let go but still in the
    // list: a scene taken down removes its targets one by one, and each removal tidies only
    // its own entry, the list being swept once half of it is let go.
    std::vector<std::size_t> touched;
    std::size_t letGo = 0;
    // Objects whose last reference may go during compaction; released once the lists are
    // consistent again because their destructors may call back into the manager.
    std::vector<Ref*> graveyard;

    TargetEntry* find(const Node* target) {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : &entries[it->second];
    }
    std::size_t indexOf(const TargetEntry* entry) const { return std::size_t(entry - entries.data()); }

    // The list's reference goes to the graveyard, so an action dropped during its own step
    // lives until the step is over.
    void dropAction(std::size_t entryIndex, std::size_t index) {
        Action* action = entries[entryIndex].actions[index];
        if (!action) return;
        entries[entryIndex].actions[index] = nullptr;
        graveyard.push_back(action);
        touched.push_back(entryIndex);
        // An action taken away before it finished still undoes what it holds (a grid effect
        // hands the node back to normal drawing).
        if (action->getTarget()) action->stop();
    }

    void dropAll(std::size_t entryIndex) {
        for (std::size_t i = 0; i < entries[entryIndex].actions.size(); ++i) dropAction(entryIndex, i);
        entries[entryIndex].removed = true;
        touched.push_back(entryIndex);
    }

    // Removes the null slots of the touched entries and lets go of those left without actions,
    // sweeps the list when half of it is let go, then releases what was dropped.
    void compact() {
        if (updating) return;
        std::vector<std::size_t> tidy;
        tidy.swap(touched);
        for (std::size_t e : tidy) {
            TargetEntry& entry = entries[e];
            if (!entry.target) continue;
            auto& list = entry.actions;
            list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
            if (!list.empty() && !entry.removed) continue;
            for (Action* action : list) graveyard.push_back(action);
            ActionVector<Action*>().swap(list);
            byTarget.erase(entry.target);
            graveyard.push_back(entry.target);
            entry.target = nullptr;
            entry.removed = true;
            ++letGo;
        }
        // Its room is kept for the next compaction: a steady frame allocates nothing.
        tidy.clear();
        if (touched.empty()) touched.swap(tidy);
        if (letGo * 2 > entries.size()) sweep();
        releaseGraveyard();
    }

    void sweep() {
        std::size_t kept = 0;
        for (std::size_t e = 0; e < entries.size(); ++e) {
            if (!entries[e].target) continue;
            if (kept != e) {
                entries[kept] = std::move(entries[e]);
                byTarget[entries[kept].target] = kept;
            }
            ++kept;
        }
        entries.resize(kept);
        letGo = 0;
    }

    void releaseGraveyard() {
        // Releasing may run destructors that add to the graveyard again; loop until empty.
        while (!graveyard.empty()) {
            Ref* object = graveyard.back();
            graveyard.pop_back();
            object->release();
        }
    }
};

ActionManager* ActionManager::create() {
    auto* manager = new ActionManager();
    manager->autorelease();
    return manager;
}

ActionManager::ActionManager() : impl_(new Impl) {}

ActionManager::~ActionManager() {
    removeAllActions();
    delete impl_;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    ENG_FAIL_COND(action == nullptr);
    ENG_FAIL_COND(target == nullptr);
    // One action object keeps one target's state: running it on a second node at the same
    // time would corrupt the first run.
    if (action->getTarget() && action->getTarget() != target) {
        ENG_LOG_ERROR("eng", "action already running on another target");
        return;
    }
    TargetEntry* entry = impl_->find(target);
    if (entry && entry->removed) {
        // Every action of the target was removed earlier in this step; start a fresh list.
        entry->removed = false;
        entry->paused = paused;
    }
    if (!entry) {
        target->retain();
        impl_->byTarget.emplace(target, impl_->entries.size());
        entry = &impl_->entries.emplace_back();
        entry->target = target;
        entry->paused = paused;
    }
    if (std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end()) {
        ENG_LOG_ERROR("eng", "action already running on this target");
        return;
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    TargetEntry* entry = impl_->find(action->getOriginalTarget());
    if (!entry) return;
    auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it == entry->actions.end()) return;
    impl_->dropAction(impl_->indexOf(entry), static_cast<std::size_t>(it - entry->actions.begin()));
    impl_->compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    ENG_FAIL_COND(tag == Action::kInvalidTag);
    TargetEntry* entry = impl_->find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        Action* action = entry->actions[i];
        if (action && action->getTag() == tag) {
            impl_->dropAction(impl_->indexOf(entry), i);
            break;
        }
    }
    impl_->compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* entry = impl_->find(target);
    if (!entry) return;
    impl_->dropAll(impl_->indexOf(entry));
    impl_->compact();
}

void ActionManager::removeAllActions() {
    for (std::size_t e = 0; e < impl_->entries.size(); ++e)
        if (impl_->entries[e].target) impl_->dropAll(e);
    impl_->compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    ENG_FAIL_COND_V(tag == Action::kInvalidTag, nullptr);
    TargetEntry* entry = impl_->find(target);
    if (!entry || entry->removed) return nullptr;
    for (Action* action : entry->actions) {
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    TargetEntry* entry = impl_->find(target);
    if (!entry || entry->removed) return 0;
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (TargetEntry* entry = impl_->find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetEntry* entry = impl_->find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    TargetEntry* entry = impl_->find(target);
    return entry && entry->paused;
}

bool ActionManager::hasRunningActions() const {
    for (const TargetEntry& entry : impl_->entries) {
        if (entry.paused || entry.removed) continue;
        for (const Action* action : entry.actions) {
            if (action) return true;
        }
    }
    return false;
}

void ActionManager::update(float dt) {
    Impl& impl = *impl_;
    if (impl.updating) return;  // a nested update would step actions twice in one frame
    impl.updating = true;
    // Actions added during this step start stepping in the next frame: counts are taken now.
    const std::size_t entryCount = impl.entries.size();
    for (std::size_t e = 0; e < entryCount; ++e) {
        const std::size_t actionCount = impl.entries[e].actions.size();
        for (std::size_t i = 0; i < actionCount; ++i) {
            // Looked up again each time: a step may add targets or actions, moving the lists.
            const TargetEntry& entry = impl.entries[e];
            if (entry.paused || entry.removed) break;
            Action* action = entry.actions[i];
            if (!action) continue;
            // Alive through its own step even if the step removes it: the graveyard then holds
            // the list's reference until the step is over.
            action->step(dt);
            if (impl.entries[e].actions[i] == action && action->isDone()) {
                action->stop();
                // stop() may itself have removed the action.
                if (impl.entries[e].actions[i] == action) impl.dropAction(e, i);
            }
        }
    }
    impl.updating = false;
    impl.compact();
}

}  // namespace eng
