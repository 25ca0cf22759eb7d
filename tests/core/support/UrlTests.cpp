// SPDX-FileCopyrightText: The Quillane authors
// SPDX-License-Identifier: MIT
#include "core/support/Url.hpp"

#include <gtest/gtest.h>

#include <random>

namespace quillane::core {
namespace {

TEST(UrlComponents, PartsAreSeparated) {
    const auto parts = UrlComponents::parse("https://me:secret@Host.example:8443/a/b%20c?q=1#end").value();
    EXPECT_EQ(parts.scheme, "https");
    EXPECT_EQ(parts.user, "me");
    EXPECT_EQ(parts.password, "secret");
    EXPECT_EQ(parts.host, "Host.example");
    EXPECT_EQ(parts.port, 8443);
    EXPECT_EQ(parts.percentEncodedPath, "/a/b%20c");
    EXPECT_EQ(parts.path(), "/a/b c");
    EXPECT_EQ(parts.query, "q=1");
    EXPECT_EQ(parts.fragment, "end");
}

TEST(UrlComponents, AbsentIsNotEmpty) {
    const auto absent = UrlComponents::parse("https://host").value();
    EXPECT_FALSE(absent.user || absent.password || absent.port || absent.query || absent.fragment);
    EXPECT_EQ(absent.percentEncodedPath, "");
    const auto empty = UrlComponents::parse("https://:@host:/?#").value();
    EXPECT_EQ(empty.user, "");
    EXPECT_EQ(empty.password, "");
    EXPECT_FALSE(empty.port);
    EXPECT_EQ(empty.percentEncodedPath, "/");
    EXPECT_EQ(empty.query, "");
    EXPECT_EQ(empty.fragment, "");
    EXPECT_FALSE(UrlComponents::parse("mailto:a@b").value().host);
    EXPECT_EQ(UrlComponents::parse("file:///a").value().host, "");
}

TEST(UrlComponents, BuildsWhatItParsed) {
    for (const auto* text :
         {"https://host", "https://host/", "https://host//a/", "https://u@host", "https://u:p@h:1/x",
          "https://[2001:DB8::1]:99/x?y#z", "mailto:a@b", "urn:a:b", "file:///a/b", "x:/a", "x:?a#"}) {
        EXPECT_EQ(UrlComponents::parse(text).value().url().value().absoluteString(), text);
    }
}

TEST(UrlComponents, ZoneOfALinkLocalAddressIsAPartOfItsOwn) {
    const auto parts = UrlComponents::parse("http://[fe80::1%25en0]:80/a%20b").value();
    EXPECT_EQ(parts.host, "fe80::1");
    EXPECT_EQ(parts.zone, "en0");
    EXPECT_EQ(parts.port, 80);
    EXPECT_EQ(parts.url()->absoluteString(), "http://[fe80::1%25en0]:80/a%20b");
    EXPECT_EQ(UrlComponents::parse("http://[fe80::1]/a%25b")->zone, std::nullopt);
    EXPECT_EQ(UrlComponents::parse("http://nas/a%25b")->zone, std::nullopt);
    for (const auto* text : {"http://nas/[a%25b]", "http://nas/?[a%25b]", "http://[fe80::1%25en0", "[%]", "]%["}) {
        EXPECT_FALSE(UrlComponents::parse(text)) << text;
    }
}

TEST(UrlComponents, OnlyTheHostMayBeInAnyScript) {
    EXPECT_EQ(UrlComponents::parseInternational("https://קבצים.example/up")->host, "xn--5dbqm8ad.example");
    EXPECT_FALSE(UrlComponents::parse("https://קבצים.example/up"));
    for (const auto* text : {"https://files.example/א", "https://files.example?א", "https://files.example#א",
                             "א://files", "א", "/א", "//"}) {
        const auto parts = UrlComponents::parseInternational(text);
        EXPECT_FALSE(parts && parts->scheme) << text;
    }
}

TEST(UrlComponents, PartsThatMakeNoUrlMakeNone) {
    UrlComponents parts;
    EXPECT_FALSE(parts.url());
    parts.scheme = "https";
    parts.percentEncodedPath = "//evil.example/";
    EXPECT_FALSE(parts.url());
    parts.host = "host";
    EXPECT_TRUE(parts.url());
    parts.percentEncodedPath = "relative";
    EXPECT_FALSE(parts.url());
}

TEST(UrlComponents, ASegmentOfAnyBytesIsOneSegmentAndComesBack) {
    std::mt19937 random(20);
    for (int round = 0; round < 2000; ++round) {
        std::string name(1 + random() % 40, ' ');
        for (auto& byte : name) {
            do {
                byte = static_cast<char>(random() % 256);
            } while (byte == '/');
        }
        auto parts = UrlComponents::parse("https://host/up").value();
        parts.appendPathSegment(name);
        const auto url = parts.url().value();
        const auto again = UrlComponents::parse(url.absoluteString()).value();
        EXPECT_EQ(again.path(), "/up/" + name);
        EXPECT_FALSE(again.query || again.fragment);
    }
}

TEST(Url, FilePathsOfAnyBytesComeBack) {
    for (const std::string path :
         {"/tmp/a", "/tmp/a b#c?d%e", "/tmp/שלום", "/\xFF\xFE", "/a/;:@&=+$,", "/tmp/folder/"}) {
        EXPECT_EQ(Url::fromFilePath(path).filePath(), path);
        EXPECT_TRUE(Url::parse(Url::fromFilePath(path).absoluteString()));
    }
}

TEST(Url, OnlyFileUrlsOfThisMachineAreFiles) {
    EXPECT_EQ(Url::parse("FILE:///a").value().filePath(), "/a");
    EXPECT_EQ(Url::parse("file://localhost/a").value().filePath(), "/a");
    EXPECT_EQ(Url::parse("file:/a").value().filePath(), "/a");
    for (const auto* text : {"https://host/a", "file://host/a", "file:a", "file://", "file:///a%2Fb", "file:///a%00b",
                             "file:///a?b", "file:///a#b"}) {
        EXPECT_FALSE(Url::parse(text).value().filePath()) << text;
    }
}

TEST(Url, RelativeReferencesAreNotUrls) {
    for (const auto* text : {"", "https://קבצים.example", "a", "/a", "//host/a", "?a", "#a", "."}) {
        EXPECT_FALSE(Url::parse(text)) << text;
    }
}

} // namespace
} // namespace quillane::core
