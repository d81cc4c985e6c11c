// The game-server protocol's serializer: a login-proof reply with a list of 40 game servers (the
// largest reply of the login road) encoded and decoded, and a cloud-save slot list near the
// largest body a frame may carry.
#include <benchmark/benchmark.h>

#include <string>
#include <typeindex>
#include <vector>

#include "net/messages/MySerialize1.h"
#include "net/messages/WyMessages.h"

using namespace online::wy;

namespace {

LS2C_Login_Proof_Res ProofReply() {
    LS2C_Login_Proof_Res m;
    m.errorCode = 10000;
    // Constructs the value in place from a count and a fill byte: 32 bytes of 0x5A, not a list of
    // two elements.
    m.m2.emplace(32, uint8_t{0x5A});
    // Larger than 32 bits can hold, so the 64-bit form of the field is exercised.
    m.accountID = 1234567890123;
    for (int i = 0; i < 40; ++i) {
        LS2C_Login_Proof_Res::LoginGameServer s;
        s.id = i + 1;
        s.name = tfw::String::FromUtf8("サーバー " + std::to_string(i + 1));
        s.ip = tfw::String::FromUtf8("10.0." + std::to_string(i / 8) + "." + std::to_string(i));
        s.port = 9000 + i;
        // The states cycle through 0, 1, 2 and 0, 1, so the servers in the list are not all alike.
        s.loginState = i % 3;
        s.recommendState = i % 2;
        m.allGameList.push_back(std::move(s));
    }
    m.playerName = tfw::String::FromUtf8("player");
    m.playerDegree = 12;
    return m;
}

GS2C_OSS_Get_Bucket_Res SlotList() {
    GS2C_OSS_Get_Bucket_Res m;
    m.errorCode = 10000;
    // About 100 KB: many slots with long keys.
    for (int i = 0; i < 400; ++i) {
        GS2C_OSS_Get_Bucket_Res::UserBucket b;
        b.operateId = i;
        b.gameId = 7;
        b.bucket = tfw::String::FromUtf8("saves-bucket");
        // The key is 24 fixed characters, one to three digits and 160 of padding, 185 to 187 in
        // all. With the 71 characters of the other texts, a slot carries about 257, and 400 slots
        // about 103,000.
        b.objKey = tfw::String::FromUtf8("players/0000012345/slot-" + std::to_string(i) + std::string(160, 'k'));
        b.gold = int64_t{i} * 1000;
        b.saveTime = tfw::String::FromUtf8("2026-12-27 12:00:00");
        b.md5 = tfw::String::FromUtf8("0cdfe8da77f76f02837a468e27971c6e");
        b.fname = tfw::String::FromUtf8("save.bin");
        m.userBuckets.push_back(std::move(b));
    }
    return m;
}

template <class T>
void Encode(benchmark::State& state, const T& message) {
    MySerialize1 codec;
    std::vector<uint8_t> out;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so after the first pass the buffer is reused and
        // its growth hardly counts.
        out.clear();
        codec.Encode(out, message);
        benchmark::DoNotOptimize(out.data());
    }
    // out still holds the last encoding. The message does not change, so its size stands for every
    // pass.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
}

template <class T>
void Decode(benchmark::State& state, const T& message) {
    MySerialize1 codec;
    std::vector<uint8_t> bytes;
    // The input is encoded once, ahead of the loop, so only decoding is timed.
    codec.Encode(bytes, message);
    for (auto _ : state) {
        // The target type is passed at run time as a type_index, and it must be the type that was
        // encoded. The decoded message is released at the end of each pass, so freeing it is timed
        // too.
        auto decoded = codec.Decode(bytes, std::type_index(typeid(T)));
        benchmark::DoNotOptimize(decoded.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

// The message is built as the argument, before Encode starts its loop, so making the 40 servers is
// not measured.
void BM_EncodeProofReply(benchmark::State& state) {
    Encode(state, ProofReply());
}
void BM_DecodeProofReply(benchmark::State& state) {
    Decode(state, ProofReply());
}
void BM_EncodeSlotList(benchmark::State& state) {
    Encode(state, SlotList());
}
void BM_DecodeSlotList(benchmark::State& state) {
    Decode(state, SlotList());
}

BENCHMARK(BM_EncodeProofReply);
BENCHMARK(BM_DecodeProofReply);
BENCHMARK(BM_EncodeSlotList);
BENCHMARK(BM_DecodeSlotList);

}  // namespace
