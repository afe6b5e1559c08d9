#pragma once
#include <string>
#include <utility>
#include <vector>

// A request as the gallery's rules see it, whatever server library carries it.
struct HttpRequest {
    std::string method;
    std::string path;   // without the query
    std::string query;  // the part after "?", raw
    std::string body;
    std::string peer;   // the client's address
    std::string host;   // the Host header, for the addresses in answers
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/html; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;

    void header(const std::string& name, const std::string& value) { headers.emplace_back(name, value); }
};
