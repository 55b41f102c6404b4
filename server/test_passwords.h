#pragma once
// The stored passwords of the test catalogues' users, made with 1000 rounds
// (the stored form carries its count, so the server checks them as any
// other). At the full count a login costs seconds under the address
// sanitizer on a busy machine, and the keyboard tests' waits ran out.

namespace halvex::server::test_passwords {

// alice/secret
inline constexpr const char* kAlice =
    "pbkdf2-sha256$1000$1017f59c4d3d2784d3f7420fc7c3e692$eb06d42cfa82a80a2789c5b4fa4e957918c463997fa07322b4448789bf581703";
// bob/builder
inline constexpr const char* kBob =
    "pbkdf2-sha256$1000$780500df78abace57b84d3e6f840fcd9$6a317775a11e18ffcc77cbf208e84cd1d31c9bfc9c33c3a859a5c7185fff38b3";
// carol/changeme
inline constexpr const char* kCarol =
    "pbkdf2-sha256$1000$a0a69a09abb18d62684b1782f6ac5673$25ef2cf3ed8154fac468980728652a57eb1d8d7def2241f5f9e92bfa6324fe60";
// dora/reasons
inline constexpr const char* kDora =
    "pbkdf2-sha256$1000$3b5bdfa18a5c3a58d9e5bbf49a7b579c$afa9c8313bc25ad2a325642dfd0056cbb93cafefc29211f25cdbd975f0c75697";
// iris/register
inline constexpr const char* kIris =
    "pbkdf2-sha256$1000$eb8aa7fa0cebc99e689ce26057b25974$afde9abf18dce95d6c0900c0655ab360f340d9b0473a363b3c94e05965155a70";
// maud/reels (the film archive)
inline constexpr const char* kMaud =
    "pbkdf2-sha256$1000$d276443d389778e60f9c776cff001cb6$a1d03d15d2d5d6db3baaa943877cafb2ac2330ca5424752d527ee3ebf1514e96";
// selma/issues
inline constexpr const char* kSelma =
    "pbkdf2-sha256$1000$4ab90d4b8c258b804ad3c1f4eb035233$efc16873e889574635f4c74d549ec696afd447647b7098442917b46ca88b27ff";
// sam/shelves (the closed stacks)
inline constexpr const char* kSam =
    "pbkdf2-sha256$1000$7a630f1d019cdf3a507535bf65f00aa4$007134586e08f22925cd5083b2e4259f734c4339e6874f40cdcb06c67cbfa0a9";
// tess/deposits (the cashiers: deposit accounts on)
inline constexpr const char* kTess =
    "pbkdf2-sha256$1000$1867aeb1751f41eeba8c424ab726b4d1$25e98699c3f5df8d7c1f5fb174c8cbbf58f0e5fd7f7bcdea4166f9ee963c2f67";
// gail/groups (distribution groups, one location a line)
inline constexpr const char* kGail =
    "pbkdf2-sha256$1000$88e908bec3b71226de11b72c2e1b7640$d9c9e51476840f40e8925e34331ac7e8eea9ad62f790915a0ba15c75d23fad07";

// rita/received (the receiving profile: distributions and addresses by location)
inline constexpr const char* kRita =
    "pbkdf2-sha256$1000$84714064f415e0f864e55c5c3b3c9ddd$48e1e2b959bc966307ed107a990138fb99dea3417edd259612ba62b31e5ec196";

// regina/office (the registration office)
inline constexpr const char* kRegina =
    "pbkdf2-sha256$1000$f75cc9a61b81ce41aa2bc4494a059e58$c1dc27d53c6e73858ae42aeba0dcd5ee49ac10cf3bd19931d033a52b3933795e";

}  // namespace halvex::server::test_passwords
