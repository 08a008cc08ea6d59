#include "events/EventsSetup.h"

#include "engine/Node.h"
#include "events/AchievementController.h"
#include "events/AcornMasterController.h"
#include "events/ButterflyGardenController.h"
#include "events/ButterflyGardenViews.h"
#include "events/CollectEventManager.h"
#include "events/EventViews.h"
#include "events/PiggyBankDialog.h"
#include "foundation/DialogController.h"

namespace EventsSetup {

void AddPersistent(eng::Node& holder) {
    if (!holder.GetComponent<CollectEventManager>()) holder.AddComponent<CollectEventManager>();
    if (!holder.GetComponent<AchievementController>()) holder.AddComponent<AchievementController>();
    if (!holder.GetComponent<AcornMasterController>()) holder.AddComponent<AcornMasterController>();
}

void RegisterViews(DialogController* dialogs) {
    EventViews::RegisterTemplates();
    ButterflyGardenViews::RegisterTemplates();
    if (dialogs) {
        EventViews::AssignSlots(*dialogs);
        ButterflyGardenViews::AssignSlots(*dialogs);
    }
}

}  // namespace EventsSetup
