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
    Node* target = nullptr;        // retained while the entry exists
    std::vector<Action*> actions;  // each retained; null = removed during a step
    bool paused = false;
    bool removed = false;
};

struct ActionManager::Impl {
    std::vector<TargetEntry*> entries;
    std::unordered_map<const Node*, TargetEntry*> byTarget;
    bool updating = false;
    bool needsCompaction = false;
    // Objects whose last reference may go during compaction; released once the lists are
    // consistent again because their destructors may call back into the manager.
    std::vector<Ref*> graveyard;

    TargetEntry* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    void dropAction(TargetEntry* entry, std::size_t index) {
        Action* action = entry->actions[index];
        if (!action) return;
        entry->actions[index] = nullptr;
        graveyard.push_back(action);
        // An action taken away before it finished still undoes what it holds (a grid effect
        // hands the node back to normal drawing).
        if (action->getTarget()) action->stop();
        needsCompaction = true;
    }

    // Removes null slots and empty entries, then releases what was dropped.
    void compact() {
        if (updating) return;
        if (needsCompaction) {
            needsCompaction = false;
            auto out = entries.begin();
            for (TargetEntry* entry : entries) {
                auto& list = entry->actions;
                list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
                if (list.empty() || entry->removed) {
                    for (Action* action : list) graveyard.push_back(action);
                    byTarget.erase(entry->target);
                    graveyard.push_back(entry->target);
                    delete entry;
                } else {
                    *out++ = entry;
                }
            }
            entries.erase(out, entries.end());
        }
        releaseGraveyard();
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
        entry = new TargetEntry;
        entry->target = target;
        target->retain();
        entry->paused = paused;
        impl_->entries.push_back(entry);
        impl_->byTarget.emplace(target, entry);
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
    impl_->dropAction(entry, static_cast<std::size_t>(it - entry->actions.begin()));
    impl_->compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    ENG_FAIL_COND(tag == Action::kInvalidTag);
    TargetEntry* entry = impl_->find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        Action* action = entry->actions[i];
        if (action && action->getTag() == tag) {
            impl_->dropAction(entry, i);
            break;
        }
    }
    impl_->compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* entry = impl_->find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) impl_->dropAction(entry, i);
    entry->removed = true;
    impl_->needsCompaction = true;
    impl_->compact();
}

void ActionManager::removeAllActions() {
    for (TargetEntry* entry : impl_->entries) {
        for (std::size_t i = 0; i < entry->actions.size(); ++i) impl_->dropAction(entry, i);
        entry->removed = true;
    }
    impl_->needsCompaction = true;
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
    for (const TargetEntry* entry : impl_->entries) {
        if (entry->paused || entry->removed) continue;
        for (const Action* action : entry->actions) {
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
        TargetEntry* entry = impl.entries[e];
        const std::size_t actionCount = entry->actions.size();
        for (std::size_t i = 0; i < actionCount; ++i) {
            if (entry->paused || entry->removed) break;
            Action* action = entry->actions[i];
            if (!action) continue;
            // Kept alive through its own step even if the step removes it.
            action->retain();
            action->step(dt);
            if (entry->actions[i] == action && action->isDone()) {
                action->stop();
                // stop() may itself have removed the action.
                if (entry->actions[i] == action) impl.dropAction(entry, i);
            }
            // Safe: if the step dropped it, the graveyard still holds the list's reference.
            action->release();
        }
    }
    impl.updating = false;
    impl.compact();
}

}  // namespace eng
