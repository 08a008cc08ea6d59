// With a certificate and key set, the service speaks HTTPS only.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>

#include "cloudservice/CloudRig.h"

namespace {

// A self-signed certificate for 127.0.0.1, written as PEM files.
bool WriteSelfSigned(const std::filesystem::path& cert, const std::filesystem::path& key) {
    EVP_PKEY* pkey = EVP_EC_gen("P-256");
    X509* x = X509_new();
    if (!pkey || !x) return false;
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    // Both times are offsets in seconds from now, so the certificate is valid at once and for one
    // hour.
    X509_gmtime_adj(X509_getm_notBefore(x), 0);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600);
    X509_set_pubkey(x, pkey);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // The name still belongs to the certificate and is not freed here. Using the subject as issuer
    // too is what makes the certificate self-signed.
    X509_set_issuer_name(x, name);
    // The signature covers the fields set above, so signing comes last. Success returns the
    // signature's length, hence the test for more than 0.
    bool ok = X509_sign(x, pkey, EVP_sha256()) > 0;
    FILE* c = std::fopen(cert.c_str(), "w");
    FILE* k = std::fopen(key.c_str(), "w");
    // The null cipher writes the key unencrypted, so loading it needs no passphrase.
    ok = ok && c && k && PEM_write_X509(c, x) && PEM_write_PrivateKey(k, pkey, nullptr, nullptr, 0, nullptr, nullptr);
    if (c) std::fclose(c);
    if (k) std::fclose(k);
    X509_free(x);
    EVP_PKEY_free(pkey);
    return ok;
}

TEST(CloudTlsTest, ACertificateMakesTheServiceHttpsOnly) {
    auto dir = testkit::FreshDataDir("wv_cloudtls");
    cloud::Settings s;
    s.database = (dir / "cloud.db").string();
    s.outbox = (dir / "outbox").string();
    // Port 0 lets the system pick a free port, which the clients below read from Port().
    s.port = 0;
    s.tlsCert = (dir / "cert.pem").string();
    s.tlsKey = (dir / "key.pem").string();
    ASSERT_TRUE(WriteSelfSigned(s.tlsCert, s.tlsKey));
    {
        // The block destroys this server before the second one is built on the same database.
        cloud::HttpServer server(std::shared_ptr<cloud::Service>(cloud::Service::FromSettings(s)), s);
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        EXPECT_EQ(server.BaseUrl().rfind("https://127.0.0.1:", 0), 0u);
        httplib::SSLClient tls("127.0.0.1", server.Port());
        // No trusted authority vouches for a self-signed certificate, so verification would fail
        // the handshake.
        tls.enable_server_certificate_verification(false);
        auto r = tls.Get("/v1/health");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        httplib::Client plain("127.0.0.1", server.Port());
        auto refused = plain.Get("/v1/health");
        // No answer at all and an error status both count as refusal; only a 200 fails.
        EXPECT_TRUE(!refused || refused->status != 200);
    }
    s.tlsKey = (dir / "missing.pem").string();
    cloud::HttpServer broken(std::shared_ptr<cloud::Service>(cloud::Service::FromSettings(s)), s);
    std::string error;
    EXPECT_FALSE(broken.Start(&error));
    EXPECT_NE(error.find("certificate"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
