#include "engine/nav/NavigationWorld.h"

#include <algorithm>
#include <cmath>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

namespace gm {
namespace {

constexpr int CrowdCapacity = 256;
constexpr float CrowdMaxRadius = 2;       // larger agents still walk; they just see neighbours late
constexpr float ArriveDistance = 0.05f;   // the crowd slows into its goal and would creep forever
constexpr float MovedEpsilon = 1e-4f;
constexpr float AvoidMargin = 1.5f;
constexpr float SlideDistance = 1.5f;     // a new destination this close to the last slides the path's end
constexpr float FullPathInterval = 0.5f;  // seconds between full path searches of a chaser     // gap between two agents at which they start steering apart

// Widening boxes for "the nearest point of the navmesh": close first, so a point just off the edge
// lands beside it rather than on some other level of the map.
constexpr float NearestExtents[][3] = {{1, 2, 1}, {4, 4, 4}, {16, 8, 16}, {64, 16, 64}};
constexpr float PlaceExtents[3] = {2, 2, 2};

const dtQueryFilter& Filter() {
    static const dtQueryFilter filter;
    return filter;
}

bool FindNearest(const dtNavMeshQuery* query, const Vec3& point, const float* extents, dtPolyRef& ref, Vec3& nearest) {
    ref = 0;
    float out[3];
    if (dtStatusFailed(query->findNearestPoly(&point.x, extents, &Filter(), &ref, out)) || !ref) return false;
    nearest = Vec3(out[0], out[1], out[2]);
    return true;
}

Vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

// The polygons of the shortest walk between two points of the mesh. A partial path ends on the
// polygon nearest the goal: end moves to the point of it nearest the goal, which is how far one gets.
bool FindPolys(const dtNavMeshQuery* query, dtPolyRef startRef, dtPolyRef endRef, const Vec3& start, Vec3& end,
               std::vector<dtPolyRef>& polys) {
    constexpr int MaxPolys = 1024;
    polys.resize(MaxPolys);
    int count = 0;
    if (dtStatusFailed(query->findPath(startRef, endRef, &start.x, &end.x, &Filter(), polys.data(), &count, MaxPolys)) ||
        count == 0)
        return false;
    polys.resize(static_cast<size_t>(count));
    Vec3 reached = end;
    if (polys.back() != endRef && dtStatusFailed(query->closestPointOnPoly(polys.back(), &end.x, &reached.x, nullptr)))
        return false;
    end = reached;
    return true;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A field set to nonsense (NaN, a negative size) must not poison the crowd's arithmetic.
float Usable(float v, float min, float fallback) { return std::isfinite(v) ? std::max(v, min) : fallback; }

} // namespace

NavigationWorld::NavigationWorld(Scene&) {}

NavigationWorld::~NavigationWorld() {
    for (auto& ref : agents_)
        if (NavMeshAgent* a = ref.Get()) a->crowdIndex_ = -1;
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
}

void NavigationWorld::SetNavMesh(std::shared_ptr<const NavMesh> mesh, const Object* owner) {
    for (auto& ref : agents_) {
        if (NavMeshAgent* a = ref.Get()) {
            a->crowdIndex_ = -1;
            a->hasTarget_ = a->targetDirty_ = false;  // a destination on the old map means nothing here
            a->velocity_ = Vec3(0);
            a->remaining_ = 0;
        }
    }
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    crowd_ = nullptr;
    query_ = nullptr;
    mesh_ = std::move(mesh);
    meshOwner_ = owner ? owner->Handle() : ObjectId{};
    ++meshGeneration_;
    reportedFull_ = false;
    if (!mesh_) return;

    query_ = dtAllocNavMeshQuery();
    crowd_ = dtAllocCrowd();
    if (!query_ || !crowd_ || dtStatusFailed(query_->init(mesh_->detour(), 2048)) ||
        !crowd_->init(CrowdCapacity, CrowdMaxRadius, mesh_->detour())) {
        Log::Error("NavigationWorld: could not set up the crowd; agents stay put");
        dtFreeCrowd(crowd_);
        dtFreeNavMeshQuery(query_);
        crowd_ = nullptr;
        query_ = nullptr;
        mesh_.reset();
        return;
    }
    // Medium-quality adaptive sampling: good enough for a few dozen enemies in a corridor-shaped arena.
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoid);
}

void NavigationWorld::ClearNavMesh(const Object* owner) {
    if (owner && mesh_ && owner->Handle() == meshOwner_) SetNavMesh(nullptr, nullptr);
}

bool NavigationWorld::NearestPoint(const Vec3& point, Vec3& nearest) const {
    if (!query_ || !Finite(point)) return false;
    dtPolyRef ref;
    for (const auto& extents : NearestExtents)
        if (FindNearest(query_, point, extents, ref, nearest)) return true;
    return false;
}

bool NavigationWorld::PathEnd(const Vec3& from, const Vec3& to, Vec3& reached) const {
    if (!query_ || !Finite(from) || !Finite(to)) return false;
    dtPolyRef startRef, endRef;
    Vec3 start, end;
    if (!FindNearest(query_, from, PlaceExtents, startRef, start) || !FindNearest(query_, to, PlaceExtents, endRef, end))
        return false;
    std::vector<dtPolyRef> polys;
    if (!FindPolys(query_, startRef, endRef, start, end, polys)) return false;
    reached = end;
    return true;
}

bool NavigationWorld::PathCorners(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners, int maxCorners) const {
    corners.clear();
    if (!query_ || !Finite(from) || !Finite(to) || maxCorners <= 0) return false;
    dtPolyRef startRef, endRef;
    Vec3 start, end;
    if (!FindNearest(query_, from, NearestExtents[1], startRef, start)) return false;
    bool goal = false;
    for (int i = 0; i < 3 && !goal; ++i) goal = FindNearest(query_, to, NearestExtents[i], endRef, end);
    if (!goal) return false;
    std::vector<dtPolyRef> polys;
    if (!FindPolys(query_, startRef, endRef, start, end, polys)) return false;
    const int count = static_cast<int>(polys.size());
    std::vector<float> points(static_cast<size_t>(maxCorners) * 3);
    std::vector<unsigned char> flags(static_cast<size_t>(maxCorners));
    std::vector<dtPolyRef> refs(static_cast<size_t>(maxCorners));
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, polys.data(), count, points.data(), flags.data(), refs.data(),
                                                 &n, maxCorners)))
        return false;
    for (int i = 0; i < n; ++i) corners.push_back(ToVec(&points[static_cast<size_t>(i) * 3]));
    return !corners.empty();
}

void NavigationWorld::Register(NavMeshAgent& agent) {
    Ref<NavMeshAgent> ref(agent);
    if (std::find(agents_.begin(), agents_.end(), ref) == agents_.end()) agents_.push_back(ref);
    agent.crowdIndex_ = -1;
    agent.meshGeneration_ = 0;
    agent.writtenVersion_ = ~0ull;
}

void NavigationWorld::Unregister(NavMeshAgent& agent) {
    RemoveFromCrowd(agent);
    agent.velocity_ = Vec3(0);
    agent.hasTarget_ = agent.targetDirty_ = false;  // a disabled agent forgets its path
    agent.remaining_ = 0;
    Ref<NavMeshAgent> ref(agent);
    agents_.erase(std::remove(agents_.begin(), agents_.end(), ref), agents_.end());
}

void NavigationWorld::OnComponentDestroyed(Component& component) {
    if (auto* agent = dynamic_cast<NavMeshAgent*>(&component)) Unregister(*agent);
    ClearNavMesh(&component);
}

void NavigationWorld::RemoveFromCrowd(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
}

bool NavigationWorld::Place(NavMeshAgent& agent, const Vec3& position) {
    RemoveFromCrowd(agent);
    agent.meshGeneration_ = meshGeneration_;
    agent.velocity_ = Vec3(0);
    dtPolyRef ref;
    Vec3 nearest;
    if (!crowd_ || !Finite(position) || !FindNearest(query_, position, PlaceExtents, ref, nearest)) return false;
    dtCrowdAgentParams params{};
    params.radius = Usable(agent.radius, 0.01f, 0.5f);
    params.height = Usable(agent.height, 0.01f, 2);
    int index = crowd_->addAgent(&nearest.x, &params);
    if (index < 0) {
        if (!reportedFull_) Log::Warningf("NavigationWorld: the crowd is full; {} stays put", agent.gameObject()->name);
        reportedFull_ = true;
        return false;
    }
    agent.crowdIndex_ = index;
    agent.targetDirty_ = agent.hasTarget_;
    SyncParameters(agent);
    return true;
}

bool NavigationWorld::Warp(NavMeshAgent& agent, const Vec3& point) {
    Vec3 nearest;
    if (!NearestPoint(point, nearest) || !Place(agent, nearest)) return false;
    Transform& t = agent.transform();
    t.SetPosition(nearest);
    agent.writtenPosition_ = nearest;
    agent.writtenVersion_ = t.version();
    return true;
}

// Chasers set a new destination every frame, a little from the last. Searching a path for each of
// them each frame is the crowd's dearest work, so a target that moved a short way slides the end of
// the current corridor instead; a full search still runs every so often, and whenever the slide hits
// a wall.
bool NavigationWorld::SlideTarget(NavMeshAgent& agent, const Vec3& target) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || agent.sinceFullPath_ >= FullPathInterval ||
        glm::distance(ToVec(ag->corridor.getTarget()), target) > SlideDistance)
        return false;
    if (!ag->corridor.moveTargetPosition(&target.x, query_, &Filter()) ||
        glm::distance(ToVec(ag->corridor.getTarget()), target) > 0.01f)
        return false;
    dtVcopy(ag->targetPos, ag->corridor.getTarget());
    ag->targetRef = ag->corridor.getLastPoly();
    return true;
}

void NavigationWorld::SyncParameters(NavMeshAgent& agent) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    const bool arrived = agent.hasTarget_ && !agent.targetDirty_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
                         agent.remaining_ <= std::max(agent.stoppingDistance, ArriveDistance);
    const bool hold = agent.isStopped || !(agent.speed > 0) || arrived;

    dtCrowdAgentParams p = ag->params;
    const float radius = Usable(agent.radius, 0.01f, 0.5f);
    p.radius = radius;
    p.height = Usable(agent.height, 0.01f, 2);
    p.maxAcceleration = Usable(agent.acceleration, 0, 8);
    p.maxSpeed = hold ? 0 : std::min(agent.speed, 1e4f);
    p.collisionQueryRange = radius * 12;
    p.pathOptimizationRange = radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    // The crowd's avoidance also keeps a radius off the navmesh's edges, which the build has already
    // kept off the walls: on its own an agent would stop short of goals by a wall. So agents steer
    // round one another only while someone is close.
    for (int i = 0; i < ag->nneis; ++i) {
        const float reach = radius + crowd_->getAgent(ag->neis[i].idx)->params.radius + AvoidMargin;
        if (ag->neis[i].dist < reach * reach) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    crowd_->updateAgentParameters(agent.crowdIndex_, &p);
    // A held agent stops on the spot instead of braking at its acceleration.
    if (hold) {
        dtCrowdAgent* edit = crowd_->getEditableAgent(agent.crowdIndex_);
        dtVset(edit->vel, 0, 0, 0);
        dtVset(edit->dvel, 0, 0, 0);
        dtVset(edit->nvel, 0, 0, 0);
    }
}

void NavigationWorld::Step(float dt) {
    agents_.erase(std::remove_if(agents_.begin(), agents_.end(), [](const Ref<NavMeshAgent>& r) { return !r; }),
                  agents_.end());
    if (!crowd_ || !(dt > 0)) return;

    for (auto& ref : agents_) {
        NavMeshAgent& agent = *ref.Get();
        Transform& t = agent.transform();
        if (agent.crowdIndex_ < 0) {
            // Off the mesh: try again only when there is something new to try.
            if (agent.meshGeneration_ == meshGeneration_ && t.version() == agent.writtenVersion_) continue;
            agent.writtenVersion_ = t.version();
            agent.writtenPosition_ = t.position();
            if (!Place(agent, t.position())) continue;
        } else if (t.version() != agent.writtenVersion_) {
            // Code or a tween moved the object (turning it alone does not count): the agent goes there.
            Vec3 p = t.position();
            agent.writtenVersion_ = t.version();
            if (glm::distance(p, agent.writtenPosition_) > MovedEpsilon) {
                agent.writtenPosition_ = p;
                if (!Place(agent, p)) continue;
            }
        }
        if (agent.targetDirty_) {
            agent.targetDirty_ = false;
            dtPolyRef targetRef = 0;
            Vec3 nearest;
            if (agent.hasTarget_ && FindNearest(query_, agent.target_, NearestExtents[0], targetRef, nearest)) {
                if (!SlideTarget(agent, nearest)) {
                    crowd_->requestMoveTarget(agent.crowdIndex_, targetRef, &nearest.x);
                    agent.sinceFullPath_ = 0;
                }
                agent.remaining_ = glm::distance(t.position(), agent.target_);
            } else {
                crowd_->resetMoveTarget(agent.crowdIndex_);
                agent.hasTarget_ = false;
            }
        }
        SyncParameters(agent);
        agent.sinceFullPath_ += dt;
    }

    crowd_->update(dt, nullptr);

    for (auto& ref : agents_) {
        NavMeshAgent& agent = *ref.Get();
        if (agent.crowdIndex_ >= 0) WriteBack(agent, dt);
    }
}

void NavigationWorld::WriteBack(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    const Vec3 pos = ToVec(ag->npos);
    agent.velocity_ = ToVec(ag->vel);

    if (agent.hasTarget_) {
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            // The corners ahead, then straight on to the end of the corridor (the nearest reachable
            // point when the destination itself cannot be reached).
            float d = 0;
            Vec3 from = pos;
            bool reachedEnd = false;
            for (int i = 0; i < ag->ncorners; ++i) {
                Vec3 c = ToVec(&ag->cornerVerts[i * 3]);
                d += glm::distance(from, c);
                from = c;
                reachedEnd = (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) != 0;
            }
            if (!reachedEnd) d += glm::distance(from, ToVec(ag->corridor.getTarget()));
            agent.remaining_ = d;
        } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            agent.hasTarget_ = false;
            agent.remaining_ = 0;
        } else {
            agent.remaining_ = glm::distance(pos, agent.target_);
        }
    }

    Transform& t = agent.transform();
    if (agent.updatePosition && glm::distance(pos, agent.writtenPosition_) > MovedEpsilon) {
        t.SetPosition(pos);
        agent.writtenPosition_ = pos;
    }
    Vec3 flat(agent.velocity_.x, 0, agent.velocity_.z);
    if (agent.updateRotation && glm::length(flat) > 0.05f) {
        Quat facing = math::LookRotation(glm::normalize(flat));
        t.SetRotation(math::RotateTowards(t.rotation(), facing, Usable(agent.angularSpeed, 0, 120) * dt));
    }
    agent.writtenVersion_ = t.version();
}

void NavigationWorld::RunPhase(ScenePhase phase) {
    if (phase == ScenePhase::AfterUpdate) Step(Time::deltaTime());
}

} // namespace gm
