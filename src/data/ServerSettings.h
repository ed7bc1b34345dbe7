#pragma once
#include <string>

// Our server addresses, the one place the configuration defaults take their hosts from: the song
// host, the three song mirrors, the table host, the more-apps service, and the ad network's
// application key. The shipped values are placeholders on a local domain; a build or the app's
// command line replaces them, and tests point everything at a server on 127.0.0.1.
struct ServerSettings {
    // Base of the song host; ends in "/".
    std::string songHost = "http://songs.songroad.local/";
    // Mirror bases for song files; each ends in "/" ("Song/" is added). Three hosts, so that a
    // download that fails on one has two others to try.
    std::string mirror1 = "http://mirror1.songroad.local/";
    std::string mirror2 = "http://mirror2.songroad.local/";
    std::string mirror3 = "http://mirror3.songroad.local/";
    // Host of the online tables, without a trailing "/".
    std::string tableHost = "http://tables.songroad.local";
    // Base of the more-apps and version-check service, without a trailing "/".
    std::string moreAppsHost = "http://apps.songroad.local";
    // The ad network's application key: 8 lower-case hexadecimal characters.
    std::string adAppKey = "5e0a9c3d";

    // Every address on one server that serves the mirror/ folder as it is (./play's, a test's):
    // Local("http://127.0.0.1:8080") makes songs http://127.0.0.1:8080/Song/<name>.mp3 on all
    // three mirrors and tables http://127.0.0.1:8080/Brennavik/shopconfig.csv.
    static ServerSettings Local(const std::string& base) {
        ServerSettings s;
        const std::string root = base.ends_with("/") ? base.substr(0, base.size() - 1) : base;
        s.songHost = root + "/";
        s.mirror1 = root + "/";
        s.mirror2 = root + "/";
        s.mirror3 = root + "/";
        s.tableHost = root;
        s.moreAppsHost = root;
        return s;
    }
};
