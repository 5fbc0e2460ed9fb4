/*
 * Reads, writes and deletes named passwords in the desktop secret store through QtKeychain jobs
 * under one service name. Each public call opens an ApplicationScope, builds a job and hands it to
 * Run. Run spins a local event loop until the job finishes or a timer fires. Two process-wide
 * atomics are shared: WaitMs bounds each wait, and Silent, once a wait runs out, makes every later
 * call return Unavailable at once without starting a job.
 */
#include "platform/secrets/secret_store.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <atomic>
#include <QTimer>

#include "platform/desktop/application_scope.h"

namespace fen::platform {

namespace {

const QString Service = QStringLiteral("fennimore");
// The store may ask the user to unlock it; past this the answer is taken as no store.
std::atomic<int32_t> WaitMs{30000};
// Set once a wait ran out.
std::atomic<bool> Silent{false};
constexpr const char* SilentProblem = "the desktop's secret store did not answer";

// Errors that mean no usable store (no backend, not implemented, access refused) become
// Unavailable; any other error is Failed.
SecretStatus StatusOf(QKeychain::Error error) {
    switch (error) {
        case QKeychain::NoError:
            return SecretStatus::Ok;
        case QKeychain::EntryNotFound:
            return SecretStatus::NotFound;
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
        case QKeychain::AccessDeniedByUser:
        case QKeychain::AccessDenied:
            return SecretStatus::Unavailable;
        default:
            return SecretStatus::Failed;
    }
}

// Runs one job to its end. A plain-text fallback is never allowed: without a secret store the
// password is not kept at all.
SecretStatus Run(QKeychain::Job& job, std::string& problem) {
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    // Checked before the job starts, so once a wait has run out no job is started again in this
    // process.
    if (Silent) {
        problem = SilentProblem;
        return SecretStatus::Unavailable;
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // The timer starts before the job, so the bound covers the whole call.
    timer.start(WaitMs.load());
    job.start();
    // ExcludeUserInputEvents keeps clicks and keys from reaching the interface while the call
    // waits.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (timedOut) {
        Silent = true;
        problem = SilentProblem;
        return SecretStatus::Unavailable;
    }
    const SecretStatus status = StatusOf(job.error());
    // NotFound is an ordinary answer, so only the other failures fill problem.
    if (status != SecretStatus::Ok && status != SecretStatus::NotFound) {
        problem = "the desktop's secret store could not be used (" +
                  job.errorString().toStdString() + ")";
    }
    return status;
}

}  // namespace

SecretStatus ReadSecret(const std::string& name, std::string& secret, std::string& problem) {
    ApplicationScope application;
    QKeychain::ReadPasswordJob job(Service);
    job.setKey(QString::fromStdString(name));
    const SecretStatus status = Run(job, problem);
    // secret is left as it was unless the read succeeded.
    if (status == SecretStatus::Ok) secret = job.textData().toStdString();
    return status;
}

SecretStatus WriteSecret(const std::string& name, const std::string& secret, std::string& problem) {
    ApplicationScope application;
    QKeychain::WritePasswordJob job(Service);
    job.setKey(QString::fromStdString(name));
    job.setTextData(QString::fromStdString(secret));
    return Run(job, problem);
}

SecretStatus DeleteSecret(const std::string& name, std::string& problem) {
    ApplicationScope application;
    QKeychain::DeletePasswordJob job(Service);
    job.setKey(QString::fromStdString(name));
    return Run(job, problem);
}

void LimitSecretStoreWait(int32_t milliseconds) {
    WaitMs = milliseconds;
}

}  // namespace fen::platform
