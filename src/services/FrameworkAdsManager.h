#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SingletonMono.h"
#include "platform/services/RewardedAdService.h"

namespace com::Norv::ZevizeZodud {

// One of the framework's static events: add and remove by the id Add returns.
template <class F>
struct AdEvent {
    int Add(F f) {
        listeners.push_back({++next, std::move(f)});
        return next;
    }
    void Remove(int id) { std::erase_if(listeners, [id](const auto& l) { return l.first == id; }); }
    std::vector<std::pair<int, F>> listeners;
    int next = 0;
};

// The maker framework's ad manager: the one holder of the advertising network, which it steps
// once a frame so that the network's outcomes arrive on the main thread as the framework's three
// static events. The rewarded-video policy and the header's free panels reach it through
// Instance(). Start-up (or a test) gives it its network with SetService; without one no video is
// ever ready.
class AdsManager : public SingletonMono<AdsManager> {
public:
    using Completed = std::function<void(const std::string& network, const std::string& adName, double value)>;
    using Simple = std::function<void(const std::string& network)>;

    template <class F>
    using Event = AdEvent<F>;
    static inline Event<Completed> OnRewardedAdCompleted;
    static inline Event<Simple> OnRewardedAdSkiped;
    static inline Event<Simple> OnRewardedAdFailed;

    std::string RewardID = "desktop-rewarded";
    // Makes a fresh rewarded-ad object on the same network (the header's free panels keep one of
    // their own); set with the network at start-up.
    static inline std::function<std::unique_ptr<RewardedAdService>()> rewardedAdFactory;

    void SetService(std::unique_ptr<RewardedAdService> service);
    RewardedAdService* service() const { return service_.get(); }

    bool IsRewardAdsReady() const;
    bool ShowRewardAds();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Dispatch(RewardedAdService::Outcome outcome);

    std::unique_ptr<RewardedAdService> service_;
};

} // namespace com::Norv::ZevizeZodud
