// The interface's fields of the state object: the scene, the language and the open panels.
#include "app/sim/sim_registry.h"
#include "app/sim/sim_session.h"
#include "flow/interface_state.h"

namespace tessaly_app::sim {

namespace {

const StateFieldRegistrar kScene{200, "scene", [](SimSession& s) { return s.engine().sceneName(); },
                                 false};
const StateFieldRegistrar kLanguage{
    210, "language", [](SimSession& s) { return Velmora::Tessaly::InterfaceLanguage(s.engine()); },
    false};
const StateFieldRegistrar kPanels{
    220, "panels", [](SimSession& s) { return Json(Velmora::Tessaly::OpenPanels(s.engine())); },
    false};

}  // namespace

}  // namespace tessaly_app::sim
