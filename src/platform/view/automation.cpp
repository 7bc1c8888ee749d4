#include "platform/view/internal.h"
#include "platform/view/view_host.h"

namespace ilvane {

// A WebDriver session drives the program's own views; it gets the main window's view
// as its first browsing context and reaches the others as further windows.
void enable_automation(ViewHost* shell, WebKitWebContext* context) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started",
                   G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer p) {
                     WebKitApplicationInfo* info = webkit_application_info_new();
                     webkit_application_info_set_name(info, "ilvane");
                     webkit_application_info_set_version(info, 1, 1, 0);
                     webkit_automation_session_set_application_info(session, info);
                     webkit_application_info_unref(info);
                     g_signal_connect(session, "create-web-view",
                                      G_CALLBACK(+[](WebKitAutomationSession*, gpointer p2) -> WebKitWebView* {
                                        auto* s = static_cast<ViewHost*>(p2);
                                        ViewHost::Win* main = s->find("main");
                                        return main ? main->view : nullptr;
                                      }),
                                      p);
                   }),
                   shell);
}

}  // namespace ilvane
