/*
 * Times record encryption and decryption with Google Benchmark under a fresh random key. It
 * compares a reused RecordCipher object against the one-shot encryptRecord and decryptRecord
 * calls. Each benchmark builds its key, plaintext and context once before its timed loop, so only
 * the cipher call is measured, and each reports one item per iteration.
 */
#include "Crypto.h"

#include <benchmark/benchmark.h>

using namespace quillor::crypto;

namespace {

// A record of about the typical stored size.
QByteArray typicalRecord()
{
    // The title is padded with 300 'x' bytes, so every benchmark encrypts a record of the same
    // fixed length.
    return QByteArray(R"({"id":"6f1c2a9e-3b7d-4c1e-9a2f-5d8e7b6c4a31","title":")")
        + QByteArray(300, 'x') + R"(","done":false,"createdAt":"2024-05-01T08:00:00.000Z"})";
}

VaultKeyPtr benchKey()
{
    // KeyLength random bytes are drawn on each call, so each benchmark runs under its own new key.
    QByteArray raw = randomBytes(KeyLength);
    return VaultKey::fromRawBytes(raw);
}

void BM_RecordCipherDecrypt(benchmark::State &state)
{
    const VaultKeyPtr key = benchKey();
    RecordCipher cipher(key);
    const QByteArray context("tasks:6f1c2a9e-3b7d-4c1e-9a2f-5d8e7b6c4a31");
    // The row is encrypted once, outside timing. The loop then decrypts that same row with the
    // same context every time, reusing out as its buffer.
    const EncryptedRecord row = cipher.encrypt(typicalRecord(), context);
    QByteArray out;
    for (auto _ : state) {
        // The result flag goes to DoNotOptimize, so the decryption cannot be dropped as unused.
        const bool ok = cipher.decrypt(row, context, out);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordCipherDecrypt);

void BM_DecryptRecordOneShot(benchmark::State &state)
{
    const VaultKeyPtr key = benchKey();
    // The one-shot functions take the context as a QString, while RecordCipher takes a QByteArray
    // holding the same text.
    const QString context = QStringLiteral("tasks:6f1c2a9e-3b7d-4c1e-9a2f-5d8e7b6c4a31");
    const EncryptedRecord row = encryptRecord(*key, typicalRecord(), context);
    for (auto _ : state)
        benchmark::DoNotOptimize(decryptRecord(*key, row, context));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecryptRecordOneShot);

void BM_RecordCipherEncrypt(benchmark::State &state)
{
    const VaultKeyPtr key = benchKey();
    RecordCipher cipher(key);
    const QByteArray plaintext = typicalRecord();
    const QByteArray context("tasks:6f1c2a9e-3b7d-4c1e-9a2f-5d8e7b6c4a31");
    // Each iteration encrypts the same plaintext again. The returned record is passed to
    // DoNotOptimize, so the work is kept.
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.encrypt(plaintext, context));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordCipherEncrypt);

void BM_EncryptRecordOneShot(benchmark::State &state)
{
    const VaultKeyPtr key = benchKey();
    const QByteArray plaintext = typicalRecord();
    const QString context = QStringLiteral("tasks:6f1c2a9e-3b7d-4c1e-9a2f-5d8e7b6c4a31");
    for (auto _ : state)
        benchmark::DoNotOptimize(encryptRecord(*key, plaintext, context));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncryptRecordOneShot);

} // namespace

BENCHMARK_MAIN();
