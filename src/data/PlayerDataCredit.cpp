// The single path of every balance change, and the record of one-time rewards already paid.
#include "data/PlayerData.h"

#include <limits>

#include "core/Song.h"
#include "data/AchievementData.h"
#include "platform/engine/Debug.h"
#include "platform/store/PlayerPrefs.h"

namespace {

std::string ClaimPref(std::string_view claimKey) { return "Claim_" + std::string(claimKey); }

// Keys that begin with this are kept only in the sessionClaims_ of the PlayerData instance; other
// keys become "Claim_" preferences. A reward that must stay paid across runs therefore needs a key
// without this prefix.
constexpr std::string_view kSessionClaim = "session_";

bool IsSessionClaim(std::string_view claimKey) { return claimKey.substr(0, kSessionClaim.size()) == kSessionClaim; }

const char* BalanceKey(Currency currency) {
    switch (currency) {
    case Currency::GOLD: return "PlayerGold";
    case Currency::DIAMOND: return "PlayerDiamond";
    case Currency::LIVE: return "PlayerLive";
    // Null is how Credit learns that a currency has no stored balance; it refuses the change
    // before reading or writing anything.
    default: return nullptr;
    }
}

} // namespace

// The serial rises with each call, so two calls with "gift" give, for example, "session_gift_1"
// and "session_gift_2", and each can be paid once. Without an instance the serial is 0.
std::string PlayerData::NewSessionClaim(std::string_view what) {
    PlayerData* data = Instance.get();
    const int serial = data ? ++data->sessionSerial_ : 0;
    return std::string(kSessionClaim) + std::string(what) + "_" + std::to_string(serial);
}

bool PlayerData::IsClaimed(std::string_view claimKey) {
    // An empty key means the change is no one-time reward: it never counts as claimed, so
    // purchases and repeatable rewards pass.
    if (claimKey.empty()) return false;
    if (IsSessionClaim(claimKey)) {
        const PlayerData* data = Instance.get();
        return data && data->sessionClaims_.count(std::string(claimKey)) != 0;
    }
    return PlayerPrefs::GetInt(ClaimPref(claimKey), 0) != 0;
}

void PlayerData::MarkClaimed(std::string_view claimKey) {
    if (claimKey.empty()) return;
    if (IsSessionClaim(claimKey)) {
        if (PlayerData* data = Instance.get()) data->sessionClaims_.insert(std::string(claimKey));
        return;
    }
    PlayerPrefs::SetInt(ClaimPref(claimKey), 1);
}

bool PlayerData::Credit(Currency currency, int amount, std::string_view source, std::string_view claimKey) {
    const std::string what = ToName(currency) + " " + (amount >= 0 ? "+" : "") + std::to_string(amount) +
                             " source=" + std::string(source) + (claimKey.empty() ? "" : " claim=" + std::string(claimKey));
    const char* key = BalanceKey(currency);
    if (!key) {
        Debug::LogWarning("Credit refused, not a balance: " + what);
        return false;
    }
    if (IsClaimed(claimKey)) {
        Debug::LogWarning("Credit refused, already paid: " + what);
        return false;
    }
    const int balance = Balance(currency);
    // Lives can't be taken through here at all; gold and diamonds can't go below zero. With a
    // balance of 50, -50 passes and -60 is refused. The widening comes before the negation because
    // the lowest int has no positive counterpart.
    if (amount < 0 && (currency == Currency::LIVE || -static_cast<long long>(amount) > balance)) {
        Debug::LogWarning("Credit refused, balance " + std::to_string(balance) + ": " + what);
        return false;
    }
    const long long sum = static_cast<long long>(balance) + amount;
    // A sum above the int range stops at its maximum instead of wrapping to a negative balance. No
    // lower clamp is needed, since the check above has refused such spending.
    const int next = sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum);
    // The claim and the balance are one commit, with whatever else the caller's batch holds: a
    // kill leaves the reward either paid and marked, or neither.
    PlayerPrefs::Batch batch;
    MarkClaimed(claimKey);
    Debug::Log("Credit " + what + " -> " + std::to_string(next));
    SetIntValue(key, next);
    return true;
}

int PlayerData::Balance(Currency currency) const {
    switch (currency) {
    case Currency::GOLD: return Gold;
    case Currency::DIAMOND: return Diamond;
    case Currency::LIVE: return Live;
    default: return 0;
    }
}

bool PlayerData::BuyLevel(const Song& song, std::string_view source) {
    // A negative price would turn the purchase into a gift once negated below. A price of 0 passes
    // and unlocks the song for nothing.
    if ((song.PriceType != Currency::GOLD && song.PriceType != Currency::DIAMOND) || song.Price < 0) return false;
    // Opened before Credit, so that the payment, the unlock and the achievement count belong to
    // one batch.
    PlayerPrefs::Batch batch;
    if (!Credit(song.PriceType, -song.Price, source)) return false;
    UnlockLevel(song.Path);
    if (song.PriceType == Currency::GOLD) {
        AchievementData::Add(AchievementType::UNLOCK_SONG_BY_GOLD);
    } else {
        AchievementData::Add(AchievementType::UNLOCK_SONG_BY_DIAMOND);
    }
    return true;
}
