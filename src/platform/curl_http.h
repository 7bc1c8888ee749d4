#pragma once
// The HTTPS client on libcurl: the system's certificate store and the proxy
// environment variables, https only (also on redirects), certificate checks on.

#include <memory>
#include <string>

#include "platform/http.h"

namespace ilvane {

// `ca_file`, when not empty, names the certificate authorities to trust in place of
// the system store (a test build's own authority). The build setting
// ILVANE_HTTPS_CA_FILE gives the program's value; it is empty in a release build.
std::shared_ptr<HttpClient> make_https_client(std::string ca_file);
std::shared_ptr<HttpClient> make_https_client();

}  // namespace ilvane
