/*
 * Builds the autostart entry for the running executable, pointing it at the user's autostart
 * folder; Qt knows the executable's path only once the application object exists, so the provider
 * must be read after that.
 */
#include "services/autostart/autostart_provider.h"

#include "core/providers/provider_container.h"

#include <QCoreApplication>

namespace orvane {

const Provider<AutostartEntry> autostartEntryProvider{"autostartEntryProvider", [](ProviderRef &) {
                                                          return std::make_shared<AutostartEntry>(
                                                              AutostartEntry::userAutostartDir(),
                                                              QCoreApplication::applicationFilePath());
                                                      }};

} // namespace orvane
